#include "Journal.h"

#include <cerrno>

namespace tavu::sim {

int Journal::open(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "ae");
    if (file == nullptr) {
        return errno;
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    file_.reset(file);
    return 0;
}

long long Journal::arrive()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    arrived_.insert(++seq_);
    return seq_;
}

void Journal::record(nlohmann::json event)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (event.contains("seq")) {
        // The waiter wakes once this lets the lock go: after the write.
        if (event["seq"].is_number_integer() &&
            arrived_.erase(event["seq"].get<long long>()) != 0) {
            recorded_.notify_all();
        }
    } else if (file_) {
        event["seq"] = ++seq_;
    }
    if (!file_) {
        return;
    }
    // Replace, not throw, on invalid UTF-8 from a client: the journal must
    // record what arrived, whatever it was.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(file_.get(), "%s\n", line.c_str());
    std::fflush(file_.get());
}

bool Journal::waitArrived(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock<std::mutex> hold(mutex_);
    const long long upTo = seq_;
    return recorded_.wait_until(
        hold, deadline, [this, upTo] { return arrived_.empty() || *arrived_.begin() > upTo; });
}

nlohmann::json hiddenSecret(const char* value)
{
    if (value == nullptr) {
        return nullptr;
    }
    return *value == '\0' ? "" : "(hidden)";
}

} // namespace tavu::sim
