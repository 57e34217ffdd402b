/*
 * Finds out what kind of manager answers at an address. The address is checked for form and
 * resolved, then the Bayward probe runs, and the domain manager probe follows only when that one
 * fails. The caller's record stays untouched when the address is malformed or cannot be resolved.
 */
#include "AddressUtil.h"
#include "BwWrap.h"
#include "Enclosure/BayAddressing.h"
#include "Enclosure/BaywardChecks.h"
#include "Operations/LibraryStartup.h"
#include "StringUtil.h"
#include "Operations/TavuOperations.h"
#include "TavuLog.h"

namespace {

constexpr int resultInvalidUrl = 19;
constexpr int resultUnresolved = 20;
constexpr int resultBwTooOld = 38;
constexpr int resultEndpointUnknown = 39;

} // namespace

int TavuOperations::getRemoteEndpointInfo(const std::string& address, RemoteEndpointInfo& info)
{
    if (!isIpAddress(address) && !isHostName(address)) {
        return resultInvalidUrl;
    }
    std::string resolved = address;
    if (resolveHostAddress(resolved) != 0) {
        return resultUnresolved;
    }
    int kind = BW_ENDPOINT_UNKNOWN;
    std::string version;
    if (fw_bw_probeEndpoint(kind, resolved, version) == 0) {
        // A probe that succeeds with some other kind still ends here, as REMOTE_ENDPOINT_UNKNOWN
        // with result 0, and the domain manager is not tried.
        info.endpointType = kind == BW_ENDPOINT_BAYWARD   ? REMOTE_ENDPOINT_BAYWARD
                            : kind == BW_ENDPOINT_HELMSOR ? REMOTE_ENDPOINT_HELMSOR
                                                          : REMOTE_ENDPOINT_UNKNOWN;
        info.version = version;
        int result = 0;
        // The record is already filled, so a caller that gets 38 can still show the version that
        // was too old.
        if (info.endpointType == REMOTE_ENDPOINT_BAYWARD &&
            toDouble(version) < toDouble(bwMinimumVersion)) {
            TAVU_LOG("Unsupported BW firmware version %s", version.c_str());
            result = resultBwTooOld;
        }
        TAVU_LOG("BW found at %s with version %s", address.c_str(), version.c_str());
        return result;
    }
    if (probeDomainManager(resolved, info) == 0) {
        return 0;
    }
    TAVU_LOG("[%s]: Remote endpoint type unknown", address.c_str());
    info.endpointType = REMOTE_ENDPOINT_UNKNOWN;
    return resultEndpointUnknown;
}
