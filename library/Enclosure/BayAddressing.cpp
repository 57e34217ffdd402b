/*
 * Takes a bay's IPv4 address from the Bayward, settles whether that address or an IPv6 one is
 * used, and answers a few neighbouring questions about hosts, server power and module services.
 * Both address routines for bays first let a query fill moduleAddress, then pass the record to
 * chooseAddress with a port, which is fixed for Ethernet and comes from getBayPortNumber for Fibre
 * Channel. moduleAddress and ipv6AddressKind belong together: the kind left by an earlier call
 * steers the next choice, and isIpv6InUse judges by the kind alone.
 */
#include "Enclosure/BayAddressing.h"

#include "BwWrap.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "FcChannel.h"
#include "LocalIp.h"
#include "StringUtil.h"
#include "TavuInterface.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <arpa/inet.h>
#include <array>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include "TavuErrors.h"

namespace {

// Firmware below these keeps its management port closed to the address test.
constexpr double fcProbeFirmware = 2.0;
constexpr double fc2ProbeFirmware = 1.1;

// Indexed directly by address kind, so the order must follow the numbering of BayAddressKind:
// entry 0 is IPv4, entry 10 "Not Reachable" and entry 11 "Unknown".
constexpr std::array<const char*, 12> kindNames = {
    "IPv4",   "QOLVI",  "DHCPv6", "SLAAC1",     "SLAAC2",        "SLAAC3",
    "SLAAC4", "SLAAC5", "SLAAC6", "Link Local", "Not Reachable", "Unknown",
};

void logAddress(const BayInfo_t& bay)
{
    TAVU_LOG("Bay %d IP Address is %s and type is %s", bay.bayNumber, bay.moduleAddress.c_str(),
             ipAddressTypeName(bay.ipv6AddressKind));
}

// The IPv4 address is in moduleAddress. Keeps it when it answers on `port`,
// else asks the Bayward for an IPv6 address that does. 0, also when none
// answers (the kind is then "Not Reachable" and the IPv4 address stays).
int chooseAddress(EnclosureInfo_t& enclosure, BayInfo_t& bay, int port)
{
    // A bay already settled on IPv4 is not probed again; the address its caller has just fetched
    // stands.
    if (bay.ipv6AddressKind == BAY_ADDRESS_IPV4) {
        return 0;
    }
    // IPv4 is tried first even when an earlier call settled on IPv6, because the caller has put
    // the IPv4 address back into moduleAddress. A bay of kind 3 whose IPv4 address answers now
    // therefore returns to kind 0.
    if (getLocalIpAddress(port, bay.moduleAddress) == 0) {
        bay.ipv6AddressKind = BAY_ADDRESS_IPV4;
        return 0;
    }
    // The query works on copies, so a failure cannot leave the bay with a half-changed address or
    // kind.
    std::string address = bay.moduleAddress;
    // A bay found unreachable before is asked about every IPv6 address again.
    int kind = bay.ipv6AddressKind == BAY_ADDRESS_NOT_REACHABLE ? BAY_ADDRESS_UNKNOWN
                                                                : bay.ipv6AddressKind;
    const int result =
        fw_bw_get_TrayIpv6Address(enclosure.bwSession.get(), bay.bayNumber, port, kind, address);
    if (result == 0) {
        bay.moduleAddress = address;
        bay.ipv6AddressKind = kind;
        return 0;
    }
    // The query reports "no address answers" as a failure together with this kind. Since a stored
    // kind of 10 was turned into 11 before the call, a 10 seen here comes from this query and not
    // from an earlier one. Only the kind is stored, and moduleAddress keeps the IPv4 text.
    if (kind == BAY_ADDRESS_NOT_REACHABLE) {
        bay.ipv6AddressKind = kind;
        return 0;
    }
    TAVU_LOG("Failed to get the IP Address for bay %d", bay.bayNumber);
    return result;
}

bool keepsIpv4WithoutTest(const BayInfo_t& bay)
{
    // Each limit applies to its own module type only: at firmware 1.5 a ZV-FC skips the test,
    // while a ZV-FC2 is tested unless its kind is already IPv4.
    const double version = toDouble(bay.firmwareVersion);
    return bay.ipv6AddressKind == BAY_ADDRESS_IPV4 ||
           (isZvFc(bay.moduleType) && version < fcProbeFirmware) ||
           (isZvFc2(bay.moduleType) && version < fc2ProbeFirmware);
}

} // namespace

const char* ipAddressTypeName(int kind)
{
    // Keeps the index inside the table: -1 and 12 both end at entry 11, while 10 passes and gives
    // "Not Reachable".
    if (kind < 0 || kind >= BAY_ADDRESS_UNKNOWN) {
        return kindNames[BAY_ADDRESS_UNKNOWN];
    }
    return kindNames[static_cast<std::size_t>(kind)];
}

int getBayAddressAndCredentials(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    const int result = fw_bw_get_TrayCredentials(enclosure.bwSession.get(), bay.bayNumber,
                                                 bay.moduleAddress, bay.modulePassword);
    if (result != 0) {
        TAVU_LOG("Failed to get IP Address and Credentials");
        TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
        return result;
    }
    // Must follow the credentials query, since chooseAddress expects the IPv4 address in
    // moduleAddress. A failure here leaves the address and password just fetched in the bay.
    if (const int chosen = chooseAddress(enclosure, bay, enetProbePort); chosen != 0) {
        return chosen;
    }
    logAddress(bay);
    return 0;
}

int getBayAddress(EnclosureInfo_t& enclosure, BayInfo_t& bay)
{
    TAVU_ASSERT(enclosure.bwSession != nullptr);
    const int result =
        fw_bw_get_TrayIpAddress(enclosure.bwSession.get(), bay.bayNumber, bay.moduleAddress);
    if (result != 0) {
        TAVU_LOG("Failed to get IP Address");
        TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
        return result;
    }
    if (!keepsIpv4WithoutTest(bay)) {
        // The port is looked up only when a test is due, so a module type without a port fails
        // here and not on the path that skips the test.
        int port = 0;
        if (const int rule = getBayPortNumber(bay, port); rule != 0) {
            TAVU_LOG("Failed to get the port number for the module");
            return rule;
        }
        if (const int chosen = chooseAddress(enclosure, bay, port); chosen != 0) {
            return chosen;
        }
    }
    logAddress(bay);
    return 0;
}

bool isIpv6InUse(const std::vector<std::shared_ptr<EnclosureInfo_t>>& enclosures)
{
    for (const auto& enclosure : enclosures) {
        if (enclosure == nullptr) {
            continue;
        }
        for (int bayNumber = 1; bayNumber <= enclosure->bayCount; ++bayNumber) {
            const BayInfo_t* bay = bayAt(*enclosure, BayPosition::fromBayNumber(bayNumber));
            // Accepts kinds 1 to 9 only; 0 is IPv4, and 10 and 11 mean that no IPv6 address was
            // settled on. The null test covers empty slots.
            if (bay != nullptr && bay->ipv6AddressKind > BAY_ADDRESS_IPV4 &&
                bay->ipv6AddressKind < BAY_ADDRESS_NOT_REACHABLE) {
                return true;
            }
        }
    }
    return false;
}

int resolveHostAddress(std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the lookup from listing the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        TAVU_LOG("Failed to get address info");
        return TAVU_FAILED;
    }
    // Owns the result list from here on, so the early returns below free it as well.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> release(found, &freeaddrinfo);
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = nullptr;
    if (found->ai_family == AF_INET) {
        raw = &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    } else if (found->ai_family == AF_INET6) {
        raw = &reinterpret_cast<const sockaddr_in6*>(found->ai_addr)->sin6_addr;
    } else {
        TAVU_LOG("Invalid IP Address family %d", found->ai_family);
        return TAVU_FAILED;
    }
    if (inet_ntop(found->ai_family, raw, text, sizeof text) == nullptr) {
        TAVU_LOG("Failed to get address info");
        return TAVU_FAILED;
    }
    // Written only after every step has succeeded, which is what keeps the caller's text intact on
    // failure.
    host = text;
    return 0;
}

int getServerPowerStatus(TavuContext& context, bool& anyOn)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Failed to get primary enclosure");
        return TAVU_FAILED;
    }
    std::string address;
    if (getPrimaryZvmAddress(*primary, address) != 0) {
        TAVU_LOG("Error in getting ZVM ipAddress");
        return TAVU_FAILED;
    }
    bool on = false;
    if (fw_zvm_get_ServerPowerStatus(address, context.zvmUser, on,
                                     SecureBuffer(context.zvmPassword.c_str())) != 0) {
        TAVU_LOG("Error in getting Server Power Status");
        return TAVU_FAILED;
    }
    // The query fills a local flag first, so after any failure anyOn still holds what the caller
    // put there.
    anyOn = on;
    return 0;
}

int setModuleAccessControls(TavuContext& context, const std::string& serialNumber, int bayNumber,
                            bool on)
{
    // Checked before the serial number, so a call with both arguments bad gets the parameter code.
    if (bayNumber < 1 || bayNumber > maxInterconnectBays) {
        TAVU_LOG("Invalid bay number: %d", bayNumber);
        return TAVU_INVALID_PARAMETER;
    }
    if (serialNumber.empty()) {
        TAVU_LOG("Invalid Enclosure serial number");
        return TAVU_FAILED;
    }
    EnclosureInfo_t* enclosure = findEnclosureBySerial(context.enclosures, serialNumber);
    if (enclosure == nullptr) {
        TAVU_LOG("Failed to get the enclosure id");
        return TAVU_FAILED;
    }
    const int result = fc_modifyServices(enclosure->bwSession.get(), bayNumber, on ? 1 : 0);
    if (result != 0) {
        TAVU_LOG("[%s:%d] %s", enclosure->serialNumber.c_str(), bayNumber,
                 "Failed to modify access controls");
    }
    return result;
}
