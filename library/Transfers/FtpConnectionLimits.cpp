#include "Transfers/FtpConnectionLimits.h"

#include "Platform/Clock.h"
#include "TavuLog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tavu::ftp {

namespace {

// What one address holds among the open connections.
struct PeerHolding {
    std::string_view peer;
    int count = 0;
    // Its oldest connection that has not logged in, if any.
    std::optional<std::size_t> oldestWaiting;
};

// The holding of every address, in the order of their first connection.
std::vector<PeerHolding> holdings(std::span<const OpenConnection> open)
{
    std::vector<PeerHolding> result;
    for (std::size_t i = 0; i < open.size(); ++i) {
        auto it = std::find_if(result.begin(), result.end(),
                               [&open, i](const PeerHolding& h) { return h.peer == open[i].peer; });
        if (it == result.end()) {
            result.push_back({open[i].peer, 0, std::nullopt});
            it = std::prev(result.end());
        }
        ++it->count;
        if (!open[i].loggedIn && !it->oldestWaiting) {
            it->oldestWaiting = i;
        }
    }
    return result;
}

} // namespace

Admission admitConnection(std::span<const OpenConnection> open, std::string_view peer,
                          ConnectionLimits limits)
{
    const auto fromPeer = std::count_if(open.begin(), open.end(),
                                        [peer](const OpenConnection& c) { return c.peer == peer; });
    if (fromPeer >= limits.perPeer) {
        return {false, std::nullopt, "too many connections from this address"};
    }
    if (open.size() < static_cast<std::size_t>(limits.total)) {
        return {true, std::nullopt, {}};
    }
    const std::vector<PeerHolding> peers = holdings(open);
    int most = 0;
    for (const PeerHolding& h : peers) {
        most = std::max(most, h.count);
    }
    const auto own = std::find_if(peers.begin(), peers.end(),
                                  [peer](const PeerHolding& h) { return h.peer == peer; });
    if (own != peers.end() && own->count == most) {
        // The newcomer's address holds the most: it makes its own room.
        if (own->oldestWaiting) {
            return {true, own->oldestWaiting, {}};
        }
        return {false, std::nullopt, "too many connections"};
    }
    // The address that holds the most and has a connection to give; of
    // equals, the one whose waiting connection is oldest.
    const PeerHolding* victim = nullptr;
    for (const PeerHolding& h : peers) {
        if (h.oldestWaiting &&
            (victim == nullptr || h.count > victim->count ||
             (h.count == victim->count && *h.oldestWaiting < *victim->oldestWaiting))) {
            victim = &h;
        }
    }
    if (victim == nullptr || victim->count < fromPeer + 2) {
        return {false, std::nullopt, "too many connections"};
    }
    return {true, victim->oldestWaiting, {}};
}

void RefusalLog::refused(std::string_view peer, std::string_view reason)
{
    const Deadline now = platform::clock().now();
    if (quietUntil_ && now < *quietUntil_) {
        ++leftOut_;
        return;
    }
    const std::string shownPeer = printable(peer);
    const std::string shownReason(reason);
    if (leftOut_ > 0) {
        TAVU_LOG("Refused connection from %s: %s (and %d more since the last such line)",
                 shownPeer.c_str(), shownReason.c_str(), leftOut_);
    } else {
        TAVU_LOG("Refused connection from %s: %s", shownPeer.c_str(), shownReason.c_str());
    }
    leftOut_ = 0;
    quietUntil_ = now + std::chrono::milliseconds(intervalMs_);
}

void RefusalLog::flush()
{
    if (leftOut_ > 0) {
        TAVU_LOG("Refused %d more connections since the last such line", leftOut_);
    }
    leftOut_ = 0;
    quietUntil_.reset();
}

LineBudget::LineBudget(std::string_view about, int lines, std::uint32_t windowMs)
    : about_(about), lines_(lines), windowMs_(windowMs)
{
}

bool LineBudget::take(int lines)
{
    const std::lock_guard<std::mutex> hold(lock_);
    const Deadline now = platform::clock().now();
    if (!windowEnd_ || now >= *windowEnd_) {
        reportLeftOut();
        windowEnd_ = now + std::chrono::milliseconds(windowMs_);
        used_ = 0;
    }
    if (used_ + lines > lines_) {
        leftOut_ += lines;
        return false;
    }
    used_ += lines;
    return true;
}

void LineBudget::flush()
{
    const std::lock_guard<std::mutex> hold(lock_);
    reportLeftOut();
}

void LineBudget::reportLeftOut()
{
    if (leftOut_ > 0) {
        TAVU_LOG("Left out %d log lines about %s", leftOut_, about_.c_str());
    }
    leftOut_ = 0;
}

} // namespace tavu::ftp
