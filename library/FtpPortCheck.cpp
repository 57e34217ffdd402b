/*
 * Finds out whether a TCP port can be bound by briefly binding it, and turns the network layer's
 * result and errno into one of four outcomes. The logging function builds on the silent one and
 * folds those outcomes into a return code and a flag.
 */
#include "FtpPortCheck.h"

#include "Platform/Net.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

PortProbe probeFtpPort(int port, int& errorOut)
{
    errorOut = 0;
    // The range is checked before the cast to 16 bits: 65536 would become 0, which asks the system
    // to pick a port itself.
    if (port <= 0 || port > UINT16_MAX) {
        errorOut = EINVAL;
        return PortProbe::bindFailed;
    }
    // All local addresses, as the FTP server listens; bound and released at
    // once, never listened on.
    const int result =
        tavu::platform::tcpBindTest("0.0.0.0", static_cast<std::uint16_t>(port), errorOut);
    if (result == tavu::platform::kNetOk) {
        return PortProbe::free;
    }
    if (result == tavu::platform::kNetSocketFailed) {
        return PortProbe::noSocket;
    }
    // Only EADDRINUSE shows that the port is taken; a bind refused with EACCES, for example, ends
    // as bindFailed.
    if (result == tavu::platform::kNetBindFailed && errorOut == EADDRINUSE) {
        return PortProbe::inUse;
    }
    return PortProbe::bindFailed;
}

int check_ftp_inUse(int port, int& inUse)
{
    int errorValue = 0;
    switch (probeFtpPort(port, errorValue)) {
    case PortProbe::free:
        inUse = 0;
        return 0;
    case PortProbe::noSocket:
        TAVU_LOG("Failed to create socket");
        return 1;
    case PortProbe::inUse:
        TAVU_LOG("could not bind to port %d - %s", port, std::strerror(errorValue));
        inUse = 1;
        return 0;
    case PortProbe::bindFailed:
        break;
    }
    // The port's state is unknown here, so `inUse` keeps the caller's value and means nothing when
    // 1 is returned.
    TAVU_LOG("could not bind to port %d - %s", port, std::strerror(errorValue));
    return 1;
}
