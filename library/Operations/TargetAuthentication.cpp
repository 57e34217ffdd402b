/*
 * Logs a user in to whichever manager answers at an address. The target's kind is probed first,
 * and that kind together with the context's bwInitialised flag picks the login: a Bayward or rack
 * manager while no Bayward session is set up, a domain manager or rack manager afterwards. Callers
 * therefore log in to the Bayward before the domain manager.
 */
#include "AddressUtil.h"
#include "Enclosure/BayAddressing.h"
#include "LocalIp.h"
#include "Operations/LibraryStartup.h"
#include "Operations/TavuOperations.h"
#include "TavuLog.h"

namespace {

constexpr int resultInvalidAddress = 21;
constexpr int resultInvalidCredentials = 26;
constexpr int resultUnknownTarget = 60;
constexpr int managementPort = 443;

} // namespace

int TavuOperations::authenticateUser(LoginCredentials& credentials)
{
    if (!isIpAddress(credentials.address) && !isHostName(credentials.address)) {
        return resultInvalidAddress;
    }
    if (credentials.password.length() == 0 || credentials.user.empty()) {
        return resultInvalidCredentials;
    }
    // The credentials pass through unchanged: the address is resolved in a copy, so the caller's
    // host name survives.
    if (const int result = authenticateTarget(credentials, *this); result != 0) {
        TAVU_LOG("Authentication failed");
        return result;
    }
    return 0;
}

int authenticateTarget(const LoginCredentials& credentials, TavuInterface& iface)
{
    TavuContext* context = iface.context();
    TAVU_ASSERT(context != nullptr);
    std::string address = credentials.address;
    if (resolveHostAddress(address) != 0) {
        TAVU_LOG("Could not get IP address for Hostname");
        return resultUnknownTarget;
    }
    if (getLocalIpAddress(managementPort, address) != 0) {
        TAVU_LOG("Unable to communicate with given IP %s", address.c_str());
        return resultUnknownTarget;
    }
    RemoteEndpointInfo endpoint;
    // Any failure of the probe ends as 60 here, including its 38 for a Bayward that is too old.
    if (iface.getRemoteEndpointInfo(address, endpoint) != 0) {
        TAVU_LOG("Error: Unknown target type");
        return resultUnknownTarget;
    }
    const int type = endpoint.endpointType;
    // A rack manager is accepted in both branches, so bwInitialised alone decides which login it
    // gets.
    if (!context->bwInitialised &&
        (type == REMOTE_ENDPOINT_BAYWARD || type == REMOTE_ENDPOINT_HELMSOR)) {
        // Set before the login starts, and it stays set when that login fails.
        context->contextKind =
            type == REMOTE_ENDPOINT_BAYWARD ? CONTEXT_KIND_BAYWARD : CONTEXT_KIND_HELMSOR;
        const int result = tavuInitBW(context, address, credentials.user, credentials.password);
        if (result != 0) {
            TAVU_LOG("authenticateBW failed");
        }
        return result;
    }
    if (context->bwInitialised &&
        (type == REMOTE_ENDPOINT_DOMAIN_MANAGER || type == REMOTE_ENDPOINT_HELMSOR)) {
        const int result = tavuInitZVM(context, address, credentials.user, credentials.password);
        if (result != 0) {
            TAVU_LOG("authenticateZVM failed");
        }
        return result;
    }
    // Reached for a domain manager before the Bayward login, for a Bayward after it, and for an
    // endpoint of unknown kind.
    TAVU_LOG("Error: Unknown target type");
    return resultUnknownTarget;
}
