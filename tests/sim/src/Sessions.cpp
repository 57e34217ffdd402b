/*
 * Keeps the sessions in a map from key to user and last use. Nothing sweeps idle entries: one past
 * the time-out stays in the map until a lookup through use drops it, or until expire or closeUser
 * removes it.
 */
#include "Sessions.h"

#include <random>

namespace tavu::sim {

std::string SessionTable::open(const std::string& user)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string key;
    do {
        key.clear();
        for (int i = 0; i < 32; ++i) {
            // The mask keeps the low four bits, so the index stays within 0 to 15: a draw of 0x2B
            // gives 11, the digit b.
            key.push_back(kDigits[source() & 0x0F]);
        }
    } while (sessions_.count(key) != 0);
    sessions_[key] = Entry{user, platform::clock().now()};
    return key;
}

bool SessionTable::close(const std::string& key)
{
    // Going through use makes an idle key count as unknown, and drops it.
    if (!use(key)) {
        return false;
    }
    sessions_.erase(key);
    return true;
}

std::optional<std::string> SessionTable::use(const std::string& key)
{
    const auto found = sessions_.find(key);
    if (found == sessions_.end()) {
        return std::nullopt;
    }
    const auto now = platform::clock().now();
    // Only a longer idle time ends the session: with a time-out of 600, exactly 600 seconds still
    // passes.
    if (now - found->second.lastUse > std::chrono::seconds(timeoutSeconds_)) {
        sessions_.erase(found);
        return std::nullopt;
    }
    found->second.lastUse = now;
    return found->second.user;
}

int SessionTable::expire(const std::string& key)
{
    if (key.empty()) {
        const int count = static_cast<int>(sessions_.size());
        sessions_.clear();
        return count;
    }
    return static_cast<int>(sessions_.erase(key));
}

void SessionTable::closeUser(const std::string& user)
{
    for (auto it = sessions_.begin(); it != sessions_.end();) {
        // erase returns the following iterator; the erased one must not be advanced.
        it = it->second.user == user ? sessions_.erase(it) : std::next(it);
    }
}

std::vector<SessionInfo> SessionTable::list() const
{
    std::vector<SessionInfo> out;
    for (const auto& [key, entry] : sessions_) {
        out.push_back(SessionInfo{key, entry.user});
    }
    return out;
}

} // namespace tavu::sim
