// Domain mode, firmware-update mode and multi-domain manager queries.
#include "AddressUtil.h"
#include "FirmwareVersion.h"
#include "LocalIp.h"
#include "ZvmCall.h"
#include "zvmH.h"

namespace {

constexpr int kProbePort = 443;
constexpr int kModeMasterLocal = zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_LOCAL;
constexpr int kLockUnlocked = zvm::qvzvd__ExternalManagerLockState__UNLOCKED;

// An address counts as reachable when getLocalIpAddress returns 0 for it on the probe port. The
// empty text is sorted out first, since the domain's answer may leave an address blank.
bool reachable(const std::string& address)
{
    return !address.empty() && getLocalIpAddress(kProbePort, address) == 0;
}

} // namespace

// Needs no login. controlMode is written only when an answer arrives, so a caller that ignores the
// result, as fw_zvm_detectDomainMode does, must preset it to a value that is no mode.
int fw_zvm_get_DomainMode(const std::string& address, int& controlMode)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvm__getDomainMode request;
    zvm::_qvzvm__getDomainModeResponse response;
    return zvmAnonymousCall(address, zvm::soap_call___qvzvm__getDomainMode, request, response,
                            [&response, &controlMode] {
                                controlMode = static_cast<int>(response.controlMode);
                                return 0;
                            });
}

// Finds the primary manager's address in steps, from the cheapest source to the last resort: the
// given address itself, the link in the mode answer, then the IPv4 and the IPv6 address of the
// domain overview. The first that is reachable wins. primaryAddress is written only together with
// a return of 0; 149 means that no source gave a usable address. Both requests share one context,
// which is why this does not go through zvmAnonymousCall.
int fw_zvm_get_DomainControlMode(const std::string& address, std::string& primaryAddress)
{
    ZvmContext context(address);
    if (context.soap() == nullptr) {
        return 74;
    }
    zvm::_qvzvm__getDomainMode modeRequest;
    zvm::_qvzvm__getDomainModeResponse mode;
    if (zvm::soap_call___qvzvm__getDomainMode(context.soap(), context.endpoint(), nullptr,
                                              &modeRequest, &mode) != 0) {
        const int result = fw_zvm_faultResult(context.soap());
        // A fault that counts as success answered nothing: no address found.
        return result == 0 ? 149 : result;
    }
    // The manager asked is itself the primary, so its address is taken without a probe.
    if (static_cast<int>(mode.controlMode) == kModeMasterLocal) {
        primaryAddress = address;
        return 0;
    }
    if (reachable(mode.masterHTTPLink)) {
        primaryAddress = mode.masterHTTPLink;
        return 0;
    }
    zvm::_qvzvd__showDomainOverview request;
    zvm::_qvzvd__showDomainOverviewResponse overview;
    if (isValidIpv6(address)) {
        request.newFwMode = "4.10"; // the firmware mode whose answer carries IPv6 members
    }
    if (zvm::soap_call___qvzvm__showDomainOverview(context.soap(), context.endpoint(), nullptr,
                                                   &request, &overview) != 0) {
        const int result = fw_zvm_faultResult(context.soap());
        return result == 0 ? 149 : result;
    }
    if (reachable(overview.primaryZvmIp)) {
        primaryAddress = overview.primaryZvmIp;
        return 0;
    }
    // The IPv6 member is optional in the answer, so the pointer is tested before it is read.
    if (overview.primaryZvmIpv6 != nullptr && reachable(*overview.primaryZvmIpv6)) {
        primaryAddress = *overview.primaryZvmIpv6;
        return 0;
    }
    return 149;
}

// multiEnclosure is set only from an answer; a failed call leaves the caller's value.
// fw_zvm_detectDomainMode turns true into its result 89.
int fw_zvm_get_EnclosureCount(const std::string& address, bool& multiEnclosure)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvd__showDomainOverview request;
    zvm::_qvzvd__showDomainOverviewResponse response;
    return zvmAnonymousCall(
        address, zvm::soap_call___qvzvm__showDomainOverview, request, response,
        [&response, &multiEnclosure] {
            // The comparison is numeric: "1.21" gives 1.21, which is below 1.3, so the count is
            // not looked at. A text without a number gives 0 and is treated the same way.
            if (zvmVersionNumber(response.currentFwVersion) < 1.3) {
                multiEnclosure = false; // older managers serve one enclosure only
                return 0;
            }
            TAVU_LOG("Number of enclosures in the domain: %d", response.numberOfEnclosures);
            multiEnclosure = response.numberOfEnclosures > 1;
            return 0;
        });
}

// offline is only ever raised to true here, never cleared, so the caller must start it as false.
// An answer without the flag is 1, which keeps "not known" apart from "not offline".
int fw_zvm_get_ZvemFirmwareUpdateMode(bool& offline, const std::string& address,
                                      const std::string& user, SecureBuffer password)
{
    zvm::_qvzvd__getZvUniqueConfiguration request;
    zvm::_qvzvd__getZvUniqueConfigurationResponse response;
    request.fwMode = "3.50";
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__getZvUniqueConfiguration,
                          request, response, [&response, &offline] {
                              const auto* config = response.configuration;
                              if (config == nullptr || config->commonUniqueConfig == nullptr ||
                                  config->commonUniqueConfig->zvemOffline == nullptr) {
                                  TAVU_LOG("Failed to get ZVEM Firmware Update Mode Status");
                                  return 1;
                              }
                              if (*config->commonUniqueConfig->zvemOffline) {
                                  offline = true;
                              }
                              return 0;
                          });
}

// A result of 0 does not prove that mode was set: a text that does not have the expected form
// leaves it as the caller passed it.
int fw_zvm_get_ZvemMaintenanceMode(const std::string& address, const std::string& user,
                                   FirmwareVersion& mode, SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvd__getZvUniqueConfiguration request;
    zvm::_qvzvd__getZvUniqueConfigurationResponse response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__getZvUniqueConfiguration,
                          request, response, [&response, &mode] {
                              const auto* config = response.configuration;
                              if (config == nullptr || config->commonUniqueConfig == nullptr ||
                                  config->commonUniqueConfig->ulmData == nullptr) {
                                  return 1;
                              }
                              // "key=version,..." : only the value of the first piece counts.
                              const std::string& ulm = *config->commonUniqueConfig->ulmData;
                              // From "a=4.10,b=2" the first piece is "a=4.10" and mode is parsed
                              // from "4.10". A piece without '=', with a second one, or with
                              // nothing after it is passed over.
                              const std::string first = ulm.substr(0, ulm.find(','));
                              const std::size_t equals = first.find('=');
                              if (equals != std::string::npos &&
                                  first.find('=', equals + 1) == std::string::npos &&
                                  equals + 1 < first.size()) {
                                  mode.parse(first.substr(equals + 1));
                              }
                              return 0;
                          });
}

// Tells how an external manager's lock stands: 96 not locked, 95 locked, 97 locked but offline for
// firmware update, 3 when the privilege check fails, or the code of the failed overview call.
// lockResult turns 95 into 90 and 97 into 0, so these numbers must change in both places.
int fw_zvm_get_FirmwareUpdateMode(const std::string& address, const std::string& user,
                                  SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvd__showDomainOverview request;
    zvm::_qvzvd__showDomainOverviewResponse overview;
    // A fault that counts as success also returns 0 but leaves the overview unfilled; this flag
    // tells the two apart.
    bool answered = false;
    const int result = zvmAnonymousCall(address, zvm::soap_call___qvzvm__showDomainOverview,
                                        request, overview, [&answered] {
                                            answered = true;
                                            return 0;
                                        });
    if (result != 0) {
        return result;
    }
    const double version = zvmVersionNumber(overview.currentFwVersion);
    if (!answered || version < 1.21 ||
        static_cast<int>(overview.externalManagerLockState) == kLockUnlocked) {
        TAVU_LOG("Domain is not locked by ZVEM");
        return 96;
    }
    // Asked only once the lock is known, so an unlocked domain is reported without using the
    // password. The callee gets its own copy, because the password is needed again below.
    const int privileges = fw_zvm_get_UserPrivileges(address, user, SecureBuffer(password.c_str()));
    if (privileges != 0 && privileges != 3) {
        TAVU_LOG("User does not have the privileges");
        return 3;
    }
    if (version < 3.50) {
        TAVU_LOG("Domain is locked by ZVEM");
        return 95;
    }
    // The query's result is ignored on purpose: when it fails, offline stays false and the domain
    // is reported as locked, 95.
    bool offline = false;
    (void)fw_zvm_get_ZvemFirmwareUpdateMode(offline, address, user, SecureBuffer(password.c_str()));
    if (offline) {
        TAVU_LOG("Domain is in Firmware Update Mode");
        return 97;
    }
    TAVU_LOG("Domain is not in Firmware Update Mode");
    return 95;
}
