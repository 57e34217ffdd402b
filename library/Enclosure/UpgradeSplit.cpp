/*
 * Judges from configuration archives whether an upgrade of the primary and backup modules stopped
 * halfway. From each module it downloads the active and the kept archive, checks that the local
 * copy is whole, loads its bytes, and compares everything with the primary's active archive. A
 * failed step answers false at once, so the comparison starts only with all four archives in
 * memory. Every download uses the same local file name, so the reads have to follow one another.
 */
#include "Enclosure/UpgradeSplit.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace {

// The local name each archive is checked whole under, removed again.
constexpr const char* proofCheckName = "splitProofCheck.tgz";

// A bay without a record counts as not up, so the result of a bay lookup can be passed in before
// any null test.
bool splitModuleUp(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

class LocalCheckRemover {
public:
    LocalCheckRemover() = default;
    ~LocalCheckRemover()
    {
        // The overload with an error code does not throw on a failed removal, which matters in a
        // destructor, and a file that was never created is no error.
        std::error_code error;
        std::filesystem::remove(proofCheckName, error);
    }
    LocalCheckRemover(const LocalCheckRemover&) = delete;
    LocalCheckRemover& operator=(const LocalCheckRemover&) = delete;
};

// The bytes of the module's `remotePath` when it is a whole archive; none
// when it cannot be read or is not whole (logged).
std::optional<std::string> wholeArchiveBytes(ModuleSftpSession& session, const BayInfo_t& bay,
                                             const std::string& remotePath)
{
    // Declared first so that every return below removes the local copy. The stream is declared
    // later and therefore destroyed earlier, which closes the file before it is removed.
    const LocalCheckRemover remover;
    if (session->download(remotePath, proofCheckName) != 0) {
        TAVU_LOG("%s could not be read on %s", remotePath.c_str(), bay.moduleAddress.c_str());
        return std::nullopt;
    }
    if (checkWholeGzipTar(proofCheckName) != 0) {
        TAVU_LOG("%s on %s is no whole configuration archive", remotePath.c_str(),
                 bay.moduleAddress.c_str());
        return std::nullopt;
    }
    std::ifstream file(proofCheckName, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The iterators read the buffer directly and do not set the stream's state, so this mainly
    // catches a file that could not be opened.
    if (!file.good() && !file.eof()) {
        return std::nullopt;
    }
    return bytes;
}

// The module's two archives, in the order asked: one session, whole
// archives only.
bool readBoth(const BayInfo_t& bay, const std::string& first, const std::string& second,
              std::optional<std::string>& firstBytes, std::optional<std::string>& secondBytes)
{
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0) {
        TAVU_LOG("Could not read the configuration archives of %s", bay.moduleAddress.c_str());
        return false;
    }
    firstBytes = wholeArchiveBytes(session, bay, first);
    if (!firstBytes) {
        return false;
    }
    secondBytes = wholeArchiveBytes(session, bay, second);
    return secondBytes.has_value();
}

} // namespace

bool readUpgradeSplitProof(EnclosureInfo_t& primaryEnclosure)
{
    const BayInfo_t* primary = primaryModuleBay(primaryEnclosure);
    const BayInfo_t* backup = backupModuleBay(primaryEnclosure);
    // The null tests inside splitModuleUp come before the dereference of primary. One record
    // serving as both bays would only be compared with itself, and without a revision the kept
    // archive's name cannot be formed.
    if (!splitModuleUp(primary) || !splitModuleUp(backup) || primary == backup ||
        primary->firmwareRevision.empty()) {
        return false;
    }
    // Built from the primary's revision for both modules, since the backup may already report
    // another one.
    const std::string kept =
        std::string(zvmArchivesDirectory) +
        rollbackConfigName(primary->firmwareRevision, primaryEnclosure.serialNumber);
    std::optional<std::string> primaryActive;
    std::optional<std::string> primaryKept;
    std::optional<std::string> backupKept;
    std::optional<std::string> backupActive;
    // The backup is asked for its kept archive first, so its two outputs are swapped to match. If
    // the primary's read fails, the backup is not contacted.
    if (!readBoth(*primary, zvmConfigArchivePath, kept, primaryActive, primaryKept) ||
        !readBoth(*backup, kept, zvmConfigArchivePath, backupKept, backupActive)) {
        TAVU_LOG("The pair's archives do not show the split of an upgrade from %s",
                 primary->firmwareRevision.c_str());
        return false;
    }
    // Three comparisons with one reference are enough to show that all four archives are equal.
    if (*primaryKept != *primaryActive || *backupKept != *primaryActive ||
        *backupActive != *primaryActive) {
        TAVU_LOG("The archives of %s and %s differ from %s's active archive: not the split of "
                 "an upgrade from %s",
                 primary->moduleAddress.c_str(), backup->moduleAddress.c_str(),
                 primary->moduleAddress.c_str(), primary->firmwareRevision.c_str());
        return false;
    }
    TAVU_LOG("Both %s and %s keep %s and run on its bytes: the split of an upgrade from %s",
             primary->moduleAddress.c_str(), backup->moduleAddress.c_str(), kept.c_str(),
             primary->firmwareRevision.c_str());
    return true;
}
