#include "FtpPortCheck.h"

#include "Platform/Net.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

int check_ftp_inUse(int port, int& inUse)
{
    if (port <= 0 || port > UINT16_MAX) {
        TAVU_LOG("could not bind to port %d - %s", port, std::strerror(EINVAL));
        return 1;
    }
    int errorValue = 0;
    // All local addresses, as the FTP server listens; bound and released at
    // once, never listened on.
    const int result =
        tavu::platform::tcpBindTest("0.0.0.0", static_cast<std::uint16_t>(port), errorValue);
    if (result == tavu::platform::kNetOk) {
        inUse = 0;
        return 0;
    }
    if (result == tavu::platform::kNetSocketFailed) {
        TAVU_LOG("Failed to create socket");
        return 1;
    }
    TAVU_LOG("could not bind to port %d - %s", port, std::strerror(errorValue));
    if (result == tavu::platform::kNetBindFailed && errorValue == EADDRINUSE) {
        inUse = 1;
        return 0;
    }
    return 1;
}
