/*
 * Passes operator messages to an installed callback, or to standard output when none is set.
 */
#include "TavuNotice.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex sinkMutex;
TavuNoticeSink noticeSink; // guarded by sinkMutex

} // namespace

void setTavuNoticeSink(TavuNoticeSink sink)
{
    const std::lock_guard<std::mutex> hold(sinkMutex);
    noticeSink = std::move(sink);
}

void tavuNotice(const std::string& line)
{
    TavuNoticeSink sink;
    {
        const std::lock_guard<std::mutex> hold(sinkMutex);
        // Copied so the sink runs without the lock and may call setTavuNoticeSink itself.
        sink = noticeSink;
    }
    if (sink) {
        sink(line);
        return;
    }
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}
