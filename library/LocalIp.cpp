/*
 * Tests whether a TCP connection to an address literal and port opens, and returns a status code,
 * not an address. The address is checked first, so a bad address gives 61 even when the port is
 * bad too.
 */
#include "LocalIp.h"

#include "AddressUtil.h"
#include "Platform/Net.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"
#include "TavuErrors.h"

namespace {

constexpr int resultNotAnIpAddress = 61;

// The resolver reads a part written with a leading zero as octal (010 as 8),
// while the address check reads it as decimal; connect to the address that
// was checked.
std::string canonicalIpv4(const std::string& address)
{
    StringTokenizer parts(".", address);
    std::string result;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            result += '.';
        }
        result += toString(toInt(parts.nextToken()));
    }
    return result;
}

} // namespace

int getLocalIpAddress(int port, const std::string& address)
{
    if (!isIpAddress(address)) {
        TAVU_LOG("Invalid ip addresses");
        return resultNotAnIpAddress;
    }
    // Must come before the cast to 16 bits, which would turn 65616 into port 80.
    if (port < 0 || port > 65535) {
        TAVU_LOG("Failed to get address info");
        return TAVU_FAILED;
    }
    const std::string target = isValidIpv4(address) ? canonicalIpv4(address) : address;
    int error = 0;
    const int rc = tavu::platform::tcpConnectTest(target, static_cast<std::uint16_t>(port),
                                                  reachabilityTimeoutMs, error);
    switch (rc) {
    case tavu::platform::kNetOk:
        return 0;
    case tavu::platform::kNetResolveFailed:
        TAVU_LOG("Failed to get address info");
        return TAVU_FAILED;
    case tavu::platform::kNetSocketFailed:
        TAVU_LOG("Failed to create socket");
        return TAVU_FAILED;
    default:
        TAVU_LOG("Failed to connect, errno = %d", error);
        return TAVU_FAILED;
    }
}
