// Which control connections the image FTP server keeps (FtpLimits.h names the
// limits), and the log of the ones it refuses, which a flood of connections
// must not turn into a flood of lines.
#pragma once

#include "Transfers/FtpSocket.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavu::ftp {

// An open control connection, as the listener sees it.
struct OpenConnection {
    std::string_view peer;
    bool loggedIn = false;
};

struct ConnectionLimits {
    int perPeer = 0;
    int total = 0;
};

struct Admission {
    bool accept = false;
    // With accept: the index (into the open connections) of the one to close
    // to make room.
    std::optional<std::size_t> evict;
    // Without accept: why, for the log.
    std::string_view refusal;
};

// Whether a new connection from `peer` is kept. `open` lists the open
// connections, oldest first. A peer at its own limit is refused; at the total
// limit the oldest connection that has not logged in makes room (a module
// logs in at once, a connection that only holds a place does not), and when
// every one has logged in the new one is refused.
[[nodiscard]] Admission admitConnection(std::span<const OpenConnection> open, std::string_view peer,
                                        ConnectionLimits limits);

// One short line per refusal, at most one line per interval on the clock seam;
// the refusals left out are counted in the next line, or in flush().
class RefusalLog {
public:
    explicit RefusalLog(std::uint32_t intervalMs) : intervalMs_(intervalMs) {}

    void refused(std::string_view peer, std::string_view reason);
    // Logs the count of refusals left out since the last line, if any.
    void flush();

private:
    std::uint32_t intervalMs_;
    std::optional<Deadline> quietUntil_;
    int leftOut_ = 0;
};

} // namespace tavu::ftp
