/*
 * Builds the list of addresses a Bayward reports for itself and extends this run's lock to them.
 * The reported texts are fetched through the session, split into words, reduced to canonical
 * address text and handed to takeBaywardAliasLocks, whose code becomes the result.
 */
#include "Enclosure/BaywardLock.h"

#include "Platform/Net.h"
#include "ProcessServices.h"
#include "TavuLog.h"

#include <cstddef>

namespace {

// Separators of the words of a reported text.
constexpr const char* addressSeparators = " \t\r\n,;";

} // namespace

std::vector<std::string> reportedBaywardAddresses(const std::vector<std::string>& texts)
{
    std::vector<std::string> addresses;
    for (const std::string& text : texts) {
        std::size_t at = text.find_first_not_of(addressSeparators);
        while (at != std::string::npos) {
            const std::size_t end = text.find_first_of(addressSeparators, at);
            const std::string word =
                text.substr(at, end == std::string::npos ? std::string::npos : end - at);
            std::string address;
            // A word without '/' is tested whole, because substr then gets npos as its length;
            // "x/24" is tested as "x".
            if (tavu::platform::canonicalAddressText(word.substr(0, word.find('/')), address)) {
                addresses.push_back(address);
            }
            at = end == std::string::npos ? end : text.find_first_not_of(addressSeparators, end);
        }
    }
    return addresses;
}

int lockReportedBaywardAddresses(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    const std::string address = session->address;
    std::vector<std::string> texts;
    const int bay = session->bwBay.load();
    // Bay 0 counts as no known bay, so the Bayward is not asked at all.
    if (bay == 0 || fw_bw_get_BwAddressTexts(session, bay, texts) != 0) {
        TAVU_LOG("Could not read the addresses of the Bayward at %s: only that address is kept "
                 "from other runs",
                 address.c_str());
        return 0;
    }
    return takeBaywardAliasLocks(address, reportedBaywardAddresses(texts));
}
