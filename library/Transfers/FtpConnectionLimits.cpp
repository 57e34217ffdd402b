/*
 * Chooses which control connections to keep and holds down the number of log lines that
 * connections can cause. admitConnection keeps no state: it groups the waiting connections by
 * address and answers with a verdict and perhaps an index to close, which it leaves to the caller.
 * RefusalLog and LineBudget do keep state between calls, counting what they suppress and reporting
 * the count later.
 */
#include "Transfers/FtpConnectionLimits.h"

#include "Platform/Clock.h"
#include "TavuLog.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tavu::ftp {

namespace {

// The waiting connections (not logged in) that one address holds.
struct PeerHolding {
    // A view into the text that the OpenConnection refers to, so a holding must not outlive it.
    std::string_view peer;
    int waiting = 0;
    // Its oldest waiting connection.
    std::size_t oldestWaiting = 0;
};

// The waiting holding of every address of one kind (modules' or strangers'),
// in the order of their oldest waiting connection.
std::vector<PeerHolding> waitingHoldings(std::span<const OpenConnection> open, bool module)
{
    std::vector<PeerHolding> result;
    // Going through open from oldest to newest makes the first index met for an address its oldest
    // waiting one. With waiting peers A, B, A the result is A with 2 and index 0, then B with 1
    // and index 1.
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (open[i].loggedIn || open[i].module != module) {
            continue;
        }
        auto it = std::find_if(result.begin(), result.end(),
                               [&open, i](const PeerHolding& h) { return h.peer == open[i].peer; });
        if (it == result.end()) {
            result.push_back({open[i].peer, 0, i});
            // push_back may move the elements, so the iterator has to be taken again.
            it = std::prev(result.end());
        }
        ++it->waiting;
    }
    return result;
}

// The address that holds the most waiting connections; of equals, the one
// whose waiting connection is oldest (the first in the order above).
const PeerHolding* mostWaiting(const std::vector<PeerHolding>& peers)
{
    // Points into the vector passed in, which must outlive the result; null means that nobody is
    // waiting.
    const PeerHolding* most = nullptr;
    for (const PeerHolding& h : peers) {
        if (most == nullptr || h.waiting > most->waiting) {
            most = &h;
        }
    }
    return most;
}

// The contest of a newcomer from `peer` with the waiting connections of its
// own kind, at the total limit.
Admission contest(std::span<const OpenConnection> open, std::string_view peer, bool module)
{
    const std::vector<PeerHolding> peers = waitingHoldings(open, module);
    const PeerHolding* most = mostWaiting(peers);
    if (most == nullptr) {
        return {false, std::nullopt, "too many connections"};
    }
    const auto own = std::find_if(peers.begin(), peers.end(),
                                  [peer](const PeerHolding& h) { return h.peer == peer; });
    const int ownWaiting = own == peers.end() ? 0 : own->waiting;
    // On a tie, most may be another address, so the connection to close is taken from own.
    if (ownWaiting > 0 && ownWaiting == most->waiting) {
        // The newcomer's address holds the most: it makes its own room.
        return {true, own->oldestWaiting, {}};
    }
    // With 1 waiting here and 3 there, one closes and both hold 2. With 1 and 2 the counts would
    // merely swap, and the two addresses could displace each other forever, so the newcomer is
    // refused.
    if (most->waiting < ownWaiting + 2) {
        return {false, std::nullopt, "too many connections"};
    }
    return {true, most->oldestWaiting, {}};
}

} // namespace

Admission admitConnection(std::span<const OpenConnection> open, std::string_view peer, bool module,
                          ConnectionLimits limits)
{
    const auto fromPeer = std::count_if(open.begin(), open.end(),
                                        [peer](const OpenConnection& c) { return c.peer == peer; });
    // Comes before any question of room, so an address at its limit is refused even where it could
    // have replaced its own connection.
    if (fromPeer >= limits.perPeer) {
        return {false, std::nullopt, "too many connections from this address"};
    }
    if (open.size() < static_cast<std::size_t>(limits.total)) {
        return {true, std::nullopt, {}};
    }
    if (module) {
        const std::vector<PeerHolding> strangers = waitingHoldings(open, false);
        if (const PeerHolding* victim = mostWaiting(strangers); victim != nullptr) {
            return {true, victim->oldestWaiting, {}};
        }
    }
    return contest(open, peer, module);
}

void RefusalLog::refused(std::string_view peer, std::string_view reason)
{
    const Deadline now = platform::clock().now();
    // The interval runs from the last line written; suppressed refusals do not extend it. With 10
    // seconds, refusals at 0, 3, 9 and 12 seconds log the first, count two, and log the last with
    // "2 more".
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
    // Ends the quiet time as well, so the next refusal is logged at once.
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
    // A window opens with the first call after the previous one ended, not on a fixed grid.
    if (!windowEnd_ || now >= *windowEnd_) {
        reportLeftOut();
        windowEnd_ = now + std::chrono::milliseconds(windowMs_);
        used_ = 0;
    }
    // A request is granted whole or not at all. With 63 of 64 used, a request for 2 is counted as
    // left out, while a later one for 1 still fits.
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
    // Leaves the window and the used count alone, so flushing does not grant new lines.
    reportLeftOut();
}

// The caller must hold lock_. It is not taken here, because std::mutex cannot be locked twice by
// one thread.
void LineBudget::reportLeftOut()
{
    if (leftOut_ > 0) {
        TAVU_LOG("Left out %d log lines about %s", leftOut_, about_.c_str());
    }
    leftOut_ = 0;
}

} // namespace tavu::ftp
