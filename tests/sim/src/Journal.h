// The event journal: one JSON object per line for every request the peers
// took, so a test can assert what the program sent, in which order and with
// which session key. Each line is written whole and flushed at once, so a
// reader never sees half a record.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace tavu::sim {

class Journal {
public:
    // Opens (creates or appends to) the journal file. Returns 0, or errno.
    [[nodiscard]] int open(const std::string& path);

    // The sequence number ("seq", from 1) of a request that has just
    // arrived. A request is journalled only once it has been answered, and
    // connections run on threads of their own, so the lines of two requests
    // may be written in either order: readers order them by "seq".
    [[nodiscard]] long long arrive();

    // Appends `event`, keeping the "seq" it carries or giving it the next
    // one. Without an open file the event is dropped: a simulator may run
    // without a journal.
    void record(nlohmann::json event);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::mutex mutex_; // guards file_ and seq_
    std::unique_ptr<std::FILE, FileCloser> file_;
    long long seq_ = 0; // the last number handed out
};

// Parameters that are secrets (passwords) in the form the journal keeps: null
// for a nil value, "" for an empty one, else "(hidden)". Tests can still see
// whether a password was sent, never what it was.
[[nodiscard]] nlohmann::json hiddenSecret(const char* value);

} // namespace tavu::sim
