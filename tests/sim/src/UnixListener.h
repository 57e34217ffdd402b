// A listening Unix stream socket served by a thread of its own, with a wake
// pipe so that the thread, blocked on the socket or on a connection it
// serves, can be told to stop; and the threads of the connections a listener
// serves side by side, joined once they have finished.
#pragma once

#include "UniqueFd.h"

#include <atomic>
#include <functional>
#include <iterator>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace tavu::sim {

class UnixListener {
public:
    // Runs on the listener's thread for each connection, in turn.
    using OnConnection = std::function<void(UniqueFd connection)>;

    UnixListener() = default;
    ~UnixListener() { stop(); }
    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;

    // Creates the socket at `path` (a socket file already there is
    // replaced), listens with `backlog` and starts the thread that hands
    // each connection to `onConnection`. Returns 0, or an errno value with
    // nothing left at `path`.
    [[nodiscard]] int start(const std::string& path, int backlog, OnConnection onConnection);
    // Ends the thread (also inside onConnection, where it watches wakeFd()),
    // waits for it, closes the socket and removes its file.
    void stop();
    // Readable once stop() began: a connection served on the listener's
    // thread watches it to give up its own waits.
    [[nodiscard]] int wakeFd() const { return wakeRead_.get(); }

private:
    // The next connection; invalid once woken (or when waiting fails).
    [[nodiscard]] UniqueFd accept();

    std::string path_;
    UniqueFd listen_;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::thread thread_;
};

// Sends all of `text` on a connection; false when the peer went away.
[[nodiscard]] bool sendAll(int fd, const std::string& text);

// The connections being served, one thread each. `Record` is what the owner
// keeps about a connection (its socket, say), guarded by the owner's mutex,
// which also guards this list.
template <typename Record> class ConnectionThreads {
public:
    explicit ConnectionThreads(std::mutex& mutex) : mutex_(mutex) {}
    ConnectionThreads(const ConnectionThreads&) = delete;
    ConnectionThreads& operator=(const ConnectionThreads&) = delete;

    // With the mutex held: the records of the live connections.
    template <typename Visit> void forEach(Visit visit)
    {
        for (Entry& entry : entries_) {
            visit(static_cast<Record&>(entry));
        }
    }
    // With the mutex held: the records of the connections whose threads
    // have not finished yet.
    template <typename Visit> void forEachRunning(Visit visit)
    {
        for (Entry& entry : entries_) {
            if (!entry.done) {
                visit(static_cast<Record&>(entry));
            }
        }
    }
    // With the mutex held.
    [[nodiscard]] std::size_t size() const { return entries_.size(); }

    // With the mutex held: keeps `record` and runs serve(record) on a thread
    // of its own. The record lives until that thread has been joined.
    template <typename Serve> void start(Record record, Serve serve)
    {
        Entry& entry = entries_.emplace_back(std::move(record));
        entry.thread = std::thread([&entry, serve = std::move(serve)]() mutable {
            serve(static_cast<Record&>(entry));
            entry.done = true;
        });
    }

    // Joins the threads that have finished, or all of them (the owner has
    // made them end first). Takes the mutex; joins outside it, since a
    // finishing thread may still want it.
    void reap(bool all)
    {
        std::list<Entry> finished;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            for (auto it = entries_.begin(); it != entries_.end();) {
                const auto next = std::next(it);
                if (all || it->done) {
                    finished.splice(finished.end(), entries_, it);
                }
                it = next;
            }
        }
        for (Entry& entry : finished) {
            entry.thread.join();
        }
    }

private:
    struct Entry : Record {
        explicit Entry(Record record) : Record(std::move(record)) {}
        std::thread thread;
        std::atomic<bool> done{false};
    };

    std::mutex& mutex_;
    std::list<Entry> entries_; // guarded by mutex_
};

} // namespace tavu::sim
