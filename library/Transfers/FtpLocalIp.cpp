/*
 * Opens one TCP connection to the target and returns the local address it went out from, or empty
 * text after reporting why there is none.
 */
#include "Transfers/FtpLocalIp.h"

#include "PeerTimeouts.h"
#include "Platform/Net.h"
#include "TavuLog.h"

#include <cstdio>

std::string getlocalip(const std::string& target)
{
    constexpr std::uint16_t httpsPort = 443;
    std::string local;
    int error = 0;
    const int rc = tavu::platform::tcpLocalAddress(
        target, httpsPort, peerTimeoutMs(PeerTimeout::FtpLocalIpConnect), local, error);
    // Tested before the general failure below, which would match it too and report it as a connect
    // error.
    if (rc == tavu::platform::kNetSocketFailed) {
        std::fputs("ERROR: Invalid Socket\n", stderr);
        TAVU_LOG("Invalid Socket");
        return {};
    }
    // Only an IPv4 address can go into the module's location block.
    if (rc != tavu::platform::kNetOk || local.find(':') != std::string::npos) {
        std::fputs("ERROR: Connect Error. Program aborted\n", stderr);
        TAVU_LOG("Connect Error. Program aborted");
        return {};
    }
    return local;
}
