#include "Transfers/FtpConnectionLimits.h"

#include "Platform/Clock.h"
#include "TavuLog.h"

#include <algorithm>
#include <string>

namespace tavu::ftp {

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
    const auto oldest =
        std::find_if(open.begin(), open.end(), [](const OpenConnection& c) { return !c.loggedIn; });
    if (oldest == open.end()) {
        return {false, std::nullopt, "too many connections"};
    }
    return {true, static_cast<std::size_t>(oldest - open.begin()), {}};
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
