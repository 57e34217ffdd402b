// Which control connections the image FTP server keeps (FtpLimits.h names the
// limits), and the log of the ones it refuses, which a flood of connections
// must not turn into a flood of lines.
#pragma once

#include "Transfers/FtpSocket.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavu::ftp {

// An open control connection, as the listener sees it.
struct OpenConnection {
    std::string_view peer;
    // Has logged in at some time: such a connection is never closed to make
    // room for another, and it does not count in the contest for room.
    bool loggedIn = false;
    // From the address of a module this run serves: never closed for a
    // stranger's connection.
    bool module = false;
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

// Whether a new connection from `peer` is kept; `module` says that `peer` is
// the address of a module this run serves (as the open connections' flags
// do for theirs). `open` lists the open connections, oldest first. A peer
// holding its own limit of connections (logged-in ones included) is refused.
// Below the total limit every other one is kept.
//
// At the total limit a connection that has not logged in (a waiting one)
// makes room; logged-in connections are never closed and never count in the
// contest, so a module whose earlier session lingers is not held back by
// it. A module's connection takes the place of a stranger's: the oldest
// waiting one of the stranger address that holds the most waiting ones (of
// equals, the one whose waiting connection is oldest). Otherwise, and for a
// stranger always, the newcomer contends only with its own kind (strangers
// with strangers, modules with modules), counting waiting connections: its
// address makes its own room (closing its own oldest) when it holds at least
// as many as any other, else the oldest of the address that holds the most
// gives way, provided that address holds at least two more than the
// newcomer's (so that addresses never trade places and an address's only
// waiting connection is never closed for another address). Whoever floods
// from few or many addresses thus only ever displaces its own connections,
// never a module's. Otherwise the new one is refused.
[[nodiscard]] Admission admitConnection(std::span<const OpenConnection> open, std::string_view peer,
                                        bool module, ConnectionLimits limits);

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

// At most `lines` log lines of one kind per window on the clock seam, shared
// by the threads that write them; the lines held back are counted in one line
// when the next window opens with a line, or at flush(). For the lines that
// anyone who can connect makes the server write, so that a flood of
// connections cannot fill the log.
class LineBudget {
public:
    // `about` completes "Left out %d log lines about ...".
    LineBudget(std::string_view about, int lines, std::uint32_t windowMs);

    // True when `lines` more lines may be written now (the caller writes
    // them); otherwise they are counted as left out. Thread-safe.
    [[nodiscard]] bool take(int lines = 1);
    // Logs the count of lines left out since the last such line, if any.
    void flush();

private:
    void reportLeftOut();

    std::string about_;
    int lines_;
    std::uint32_t windowMs_;
    std::mutex lock_; // guards the members below
    std::optional<Deadline> windowEnd_;
    int used_ = 0;
    int leftOut_ = 0;
};

} // namespace tavu::ftp
