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
    return ++seq_;
}

void Journal::record(nlohmann::json event)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (!file_) {
        return;
    }
    if (!event.contains("seq")) {
        event["seq"] = ++seq_;
    }
    // Replace, not throw, on invalid UTF-8 from a client: the journal must
    // record what arrived, whatever it was.
    const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(file_.get(), "%s\n", line.c_str());
    std::fflush(file_.get());
}

nlohmann::json hiddenSecret(const char* value)
{
    if (value == nullptr) {
        return nullptr;
    }
    return *value == '\0' ? "" : "(hidden)";
}

} // namespace tavu::sim
