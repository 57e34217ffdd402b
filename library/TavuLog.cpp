#include "TavuLog.h"

#include "ProcessUtil.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <new>
#include <sstream>

namespace {

// A formatted message holds at most this many characters plus its NUL.
constexpr std::size_t formatBufferSize = 1024;

TavuLog* theLogger = nullptr;
// Only the building and destroying of the logger; records take the log's own lock.
std::mutex theLoggerGuard;
// Held shared while a record is written, exclusively while the logger goes:
// a thread that writes while the library ends finishes its record first.
// Taken before theLoggerGuard.
std::shared_mutex theLoggerLife;

__attribute__((format(printf, 1, 0))) std::string formatInto(const char* format,
                                                              va_list arguments)
{
    std::array<char, formatBufferSize> buffer{};
    if (format != nullptr) {
        // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized): initialised by the caller
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    }
    return std::string(buffer.data());
}

} // namespace

TavuLog::TavuLog() : enabled_(true) {}

TavuLog::~TavuLog()
{
    const std::unique_lock life(theLoggerLife);
    {
        std::lock_guard loggerGuard(theLoggerGuard);
        if (theLogger == this) {
            theLogger = nullptr;
        }
    }
    std::lock_guard guard(lock_);
    path_.clear();
    enabled_ = false;
    if (stream_.is_open()) {
        stream_.close();
    }
}

void TavuLog::setPath(const std::string& path)
{
    std::lock_guard guard(lock_);
    path_ = path;
}

std::string TavuLog::getPath()
{
    std::lock_guard guard(lock_);
    return path_;
}

void TavuLog::appendLine(std::string_view record)
{
    std::lock_guard guard(lock_);
    if (!enabled_ || path_.empty()) {
        return;
    }
    stream_.clear();
    stream_.open(path_, std::ios::out | std::ios::app);
    if (!stream_.is_open()) {
        return;
    }
    stream_ << record << '\n';
    stream_.flush();
    stream_.close();
}

TavuLog* getLogger()
{
    std::lock_guard guard(theLoggerGuard);
    if (theLogger == nullptr) {
        theLogger = new (std::nothrow) TavuLog();
        if (theLogger == nullptr) {
            tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
        }
    }
    return theLogger;
}

LoggerHold holdLogger()
{
    std::shared_lock life(theLoggerLife);
    TavuLog* logger = getLogger();
    return LoggerHold(std::move(life), logger);
}

void destroyLogger()
{
    TavuLog* logger = nullptr;
    {
        std::lock_guard guard(theLoggerGuard);
        logger = theLogger;
        theLogger = nullptr;
    }
    delete logger;
}

void writeLogRecord(TavuLog* logger, std::string_view message, std::string_view sourceFile,
                    int line)
{
    if (logger == nullptr) {
        return;
    }
    std::ostringstream record;
    record << '[' << getTimestamp() << "] (" << tavu::platform::currentThreadId() << ")["
           << sourceFile << ':' << line << "] : " << message;
    std::string text = record.str();
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.erase(nul);
    }
    logger->appendLine(text);
}

const char* formatString(std::string& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    out = formatInto(format, arguments);
    va_end(arguments);
    return out.c_str();
}

std::string formatText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = formatInto(format, arguments);
    va_end(arguments);
    return text;
}

void tavuFatalAssert(std::string_view sourceFile, int line)
{
    const std::string file(sourceFile);
    std::fprintf(stderr, "** ASSERT: (%u) %s[%d]\n", tavu::platform::currentThreadId(),
                 file.c_str(), line);
    std::fflush(nullptr);
    // No static destructors: other threads may still be running and every
    // log record is already closed on disk.
    std::_Exit(1);
}
