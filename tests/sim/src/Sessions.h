// Session keys of one simulated peer: who logged in, with which key, and
// when the key was last used. Not locked: the owning state's lock covers it.
#pragma once

#include "Platform/Clock.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavu::sim {

struct SessionInfo {
    std::string key;
    std::string user;
};

class SessionTable {
public:
    explicit SessionTable(int timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}

    // A new session for `user`; returns its key (32 hex digits from the
    // system's random source, so two runs never share keys).
    [[nodiscard]] std::string open(const std::string& user);

    // Ends a session. False when the key is unknown or expired.
    bool close(const std::string& key);

    // The user of a live session, which counts as a use; nullopt when the key
    // is unknown or has been idle longer than the time-out (it is dropped).
    [[nodiscard]] std::optional<std::string> use(const std::string& key);

    // Expires one session (empty key: all). Returns how many ended.
    int expire(const std::string& key);

    // Ends every session of a user (the user was removed).
    void closeUser(const std::string& user);

    [[nodiscard]] std::vector<SessionInfo> list() const;

    // A new idle time-out, for the sessions open now too.
    void setTimeout(int timeoutSeconds) { timeoutSeconds_ = timeoutSeconds; }

private:
    struct Entry {
        std::string user;
        platform::Clock::TimePoint lastUse;
    };
    int timeoutSeconds_;
    std::map<std::string, Entry> sessions_;
};

} // namespace tavu::sim
