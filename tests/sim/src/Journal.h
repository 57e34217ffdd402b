// The event journal: one JSON object per line for every request the peers
// took, so a test can assert what the program sent, in which order and with
// which session key. Each line is written whole and flushed at once, so a
// reader never sees half a record.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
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
    // without a journal. Once it returns, the whole line is in the file.
    void record(nlohmann::json event);

    // Waits until every request that arrived before this call has been
    // recorded: a client may have its answer before its line is written.
    // False when `deadline` came first.
    [[nodiscard]] bool waitArrived(std::chrono::steady_clock::time_point deadline);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::mutex mutex_; // guards file_, seq_ and arrived_
    std::condition_variable recorded_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    long long seq_ = 0;           // the last number handed out
    std::set<long long> arrived_; // numbers of requests not yet recorded
};

// Parameters that are secrets (passwords) in the form the journal keeps: null
// for a nil value, "" for an empty one, else "(hidden)". Tests can still see
// whether a password was sent, never what it was.
[[nodiscard]] nlohmann::json hiddenSecret(const char* value);

} // namespace tavu::sim
