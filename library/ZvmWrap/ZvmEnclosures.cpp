// Enclosure addresses and import state, the manager's firmware version,
// FIPS mode and configuration checkpoint.
#include "ZvmCall.h"
#include "zvmH.h"

namespace {

// The two request families carry separate import-status enumerations. showEnclosure and
// showZvDomain are compared with this one, showManagedObjects with the next; they must not be
// mixed.
constexpr int kImported = zvm::qvzvm__ImportStatus__IMPORTED;
constexpr int kImportedDomain = zvm::qvzvd__ImportStatus__IMPORTED;
// Indexes run from 0 to 3, which gives the ids enc0 to enc3.
constexpr int kMaxEnclosureIndex = 3;
constexpr const char* kInvalidDomain =
    "The soap call response for showZvDomain has invalid pointer";

// The address part of "address/prefix".
std::string withoutPrefix(const std::string& text)
{
    // "fe80::1/64" becomes "fe80::1"; a text without a slash is returned whole.
    return text.substr(0, text.find('/'));
}

// Walks the enclosures of the answer; 0 when every one is imported and
// names an address, the last one's addresses in the outputs.
int readRemoteEnclosures(const zvm::_qvzvd__showManagedObjectsResponse& response,
                         const std::string& id, std::string& bwAddress1, std::string& bwAddress2)
{
    // Each level of the answer is a pointer that may be missing, so the outer one is tested before
    // the inner one is read.
    if (response.managedObjects == nullptr || response.managedObjects->enclosures == nullptr) {
        TAVU_LOG("The soap call response for ManagedObject has invalid pointer");
        return 1;
    }
    const auto& list = response.managedObjects->enclosures->enclosure;
    if (list.empty()) {
        TAVU_LOG("Enclosure %s not found", id.c_str());
        return 1;
    }
    // The outputs are filled as the walk goes on, so a failure at a later enclosure can leave
    // addresses of an earlier one in them. Callers may use them only after 0.
    for (const auto* enclosure : list) {
        if (enclosure == nullptr) {
            TAVU_LOG("The soap call response for ManagedObject has invalid info Pointer");
            return 1;
        }
        // An enclosure that does not say it is imported is not taken as one.
        if (enclosure->importStatus == nullptr ||
            static_cast<int>(*enclosure->importStatus) != kImportedDomain) {
            TAVU_LOG("Enclosure %s not imported", id.c_str());
            return 86;
        }
        // One of the two addresses is enough. The output of a missing one is not touched and keeps
        // what the caller put there.
        if (enclosure->ipv6Bw1 == nullptr && enclosure->ipv6Bw2 == nullptr) {
            TAVU_LOG("Invalid BW IPv6 Addresses");
            return 1;
        }
        if (enclosure->ipv6Bw1 != nullptr) {
            bwAddress1 = withoutPrefix(enclosure->ipv6Bw1->c_str());
            TAVU_LOG("BW1 IP Address: %s", bwAddress1.c_str());
        }
        if (enclosure->ipv6Bw2 != nullptr) {
            bwAddress2 = withoutPrefix(enclosure->ipv6Bw2->c_str());
            TAVU_LOG("BW2 IP Address: %s", bwAddress2.c_str());
        }
    }
    return 0;
}

} // namespace

// Reads the IPv4 addresses of one enclosure. Mind the parameter order: bwAddress2 comes first and
// bwAddress1 after the index, and as both are string references, swapping them still compiles.
// Returns 86 when the enclosure is not imported, 1 when the answer lacks a needed part or both
// addresses, or the code of the session.
int fw_zvm_get_EnclosureBwAddresses(std::string& bwAddress2, const std::string& address,
                                    const std::string& user, int enclosure, std::string& bwAddress1,
                                    SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvm__showEnclosure request;
    request.id = formatText("enc%d", enclosure);
    request.toDepth = 4;
    request.showInformation = true;
    request.showConfig = true;
    request.showStatus = true;
    zvm::_qvzvm__showEnclosureResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showEnclosure, request, response,
        [&response, &bwAddress1, &bwAddress2] {
            const auto* found = response.enclosure;
            if (found == nullptr || found->status == nullptr || found->info == nullptr) {
                TAVU_LOG("The soap call response for showEnclosure has invalid pointer");
                return 1;
            }
            // Import is checked before the addresses, so an enclosure that is not imported gives
            // 86 even when its address texts are empty.
            if (static_cast<int>(found->status->importStatus) != kImported) {
                return 86;
            }
            const std::string first = found->info->ipBw1.c_str();
            const std::string second = found->info->ipBw2.c_str();
            // A single address is enough, so after 0 one of the outputs may still be empty.
            if (first.empty() && second.empty()) {
                TAVU_LOG("Unable to find BW IPv4 addresses");
                return 1;
            }
            // Assigned only after every check has passed; on any other result both outputs keep
            // the caller's values.
            bwAddress1 = first;
            bwAddress2 = second;
            return 0;
        });
}

// The IPv6 counterpart of fw_zvm_get_EnclosureBwAddresses, with the same parameter order. It also
// refuses an empty user or password and an index out of range with 4, before any connection is
// made.
int fw_zvm_get_RemoteEnclosureBwAddresses(std::string& bwAddress2, const std::string& address,
                                          const std::string& user, int enclosure,
                                          std::string& bwAddress1, SecureBuffer password)
{
    if (address.empty() || user.empty() || password.length() == 0) {
        return 4;
    }
    if (enclosure < 0 || enclosure > kMaxEnclosureIndex) {
        TAVU_LOG("Invalid enclosure index %d", enclosure);
        return 4;
    }
    // Kept in a variable of its own because the request and the log lines of readRemoteEnclosures
    // both need it.
    const std::string id = formatText("enc%d", enclosure);
    zvm::_qvzvd__showManagedObjects request;
    request.id = id;
    request.idType = zvm::qvzvd__MatchByIdType__MatchById;
    request.depth = 1;
    request.returnAsXml = false;
    request.fwMode = "4.10"; // the firmware mode whose answer carries IPv6 members
    request.logFileName.clear();
    request.logFileLength = 0;
    request.showEnclosures = true;
    zvm::_qvzvd__showManagedObjectsResponse response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__showManagedObjects,
                          request, response, [&response, &id, &bwAddress1, &bwAddress2] {
                              // Runs inside the session call, while the context still holds the
                              // enclosures that the answer points to.
                              return readRemoteEnclosures(response, id, bwAddress1, bwAddress2);
                          });
}

// Returns 0 when every enclosure listed is imported, and so also for an empty list. An enclosure
// that is not imported gives 1, the same code as an incomplete answer, so callers cannot tell
// these apart by the result; only the incomplete answer is logged.
int fw_zvm_get_EnclosureImportStatus(const std::string& address, const std::string& user,
                                     SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvm__showZvDomain request;
    // The enclosures' own status is read further down in the answer; fw_zvm_get_CheckpointStatus,
    // which reads the domain's status alone, asks for depth 1.
    request.toDepth = 4;
    request.showStatus = true;
    request.showConfig = false;
    zvm::_qvzvm__showZvDomainResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showZvDomain, request, response,
        [&response] {
            const auto* domain = response.zvDomain;
            if (domain == nullptr || domain->physcialResourceCollection == nullptr ||
                domain->physcialResourceCollection->enclosures == nullptr) {
                TAVU_LOG("%s", kInvalidDomain);
                return 1;
            }
            for (const auto* item : domain->physcialResourceCollection->enclosures->item) {
                if (item == nullptr || item->status == nullptr) {
                    TAVU_LOG("The soap call response for showZvDomain has invalid status pointer");
                    return 1;
                }
                // The first enclosure that is not imported decides the result; the rest are not
                // looked at.
                if (static_cast<int>(item->status->importStatus) != kImported) {
                    return 1;
                }
            }
            return 0;
        });
}

// Needs no login. version is written only when an answer arrives, so it stays as passed after a
// failure.
int fw_zvm_get_FirmwareVersion(const std::string& address, std::string& version)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvd__showDomainOverview request;
    zvm::_qvzvd__showDomainOverviewResponse response;
    return zvmAnonymousCall(address, zvm::soap_call___qvzvm__showDomainOverview, request, response,
                            [&response, &version] {
                                version = response.currentFwVersion.c_str();
                                TAVU_LOG("ZVM Firmware Version: %s", version.c_str());
                                return 0;
                            });
}

// Makes two anonymous calls: the first learns the version, the second asks for the FIPS flag, and
// is sent only to a manager new enough to have it. fipsMode is written only when the flag was in
// the answer.
int fw_zvm_get_FipsMode(const std::string& address, bool& fipsMode)
{
    if (address.empty()) {
        return 4;
    }
    std::string version;
    const int versionResult = fw_zvm_get_FirmwareVersion(address, version);
    if (versionResult != 0) {
        TAVU_LOG("Error in getting ZVM version");
        return versionResult;
    }
    // Both texts go through the same conversion: "4.20" gives 4.2, which is below 4.3, so the
    // result is 28. An empty version gives 0 and ends here too.
    if (zvmVersionNumber(version) < zvmVersionNumber("4.30")) {
        return 28; // FIPS mode came with firmware 4.30
    }
    zvm::_qvzvd__showDomainOverview request;
    request.newFwMode = "4.30";
    zvm::_qvzvd__showDomainOverviewResponse response;
    return zvmAnonymousCall(address, zvm::soap_call___qvzvm__showDomainOverview, request, response,
                            [&response, &fipsMode] {
                                // The flag is optional in the answer. Its absence is reported as 1
                                // and not as "disabled", so that an unknown mode is not taken for
                                // a known one.
                                if (response.isFipsMode == nullptr) {
                                    TAVU_LOG("The soap call response for domainOverview has "
                                             "invalid Pointer");
                                    return 1;
                                }
                                fipsMode = *response.isFipsMode;
                                TAVU_LOG(fipsMode ? "ZVM FIPS Mode is enabled"
                                                  : "ZVM FIPS Mode is disabled");
                                return 0;
                            });
}

// Reports whether the domain's configuration checkpoint is redundant: 0 when it is, 94 while
// redundancy is pending, 93 for every other state. The separate 94 lets a caller tell a state that
// is still settling from the rest. An answer without a domain status gives 1, and a failed session
// its own code.
int fw_zvm_get_CheckpointStatus(const std::string& address, const std::string& user,
                                SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvm__showZvDomain request;
    request.toDepth = 1;
    request.showStatus = true;
    request.showConfig = false;
    zvm::_qvzvm__showZvDomainResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showZvDomain, request, response,
        [&response] {
            if (response.zvDomain == nullptr || response.zvDomain->status == nullptr) {
                TAVU_LOG("%s", kInvalidDomain);
                return 1;
            }
            // States not named here fall to 93, so a new or unexpected value is not reported as
            // redundant.
            switch (static_cast<int>(response.zvDomain->status->configurationCheckpointState)) {
            case zvm::qvzvm__CheckpointRedundancyState__REDUNDANT:
                return 0;
            case zvm::qvzvm__CheckpointRedundancyState__REDUNDANCY_PENDING:
                return 94;
            default:
                return 93;
            }
        });
}
