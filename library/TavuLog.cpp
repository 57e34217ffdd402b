/*
 * Formats diagnostic text and appends it to a log file through one shared logger object, built on
 * demand. A record passes through formatInto and logRecordText to appendLine, which opens and
 * closes the file around it. theLoggerLife and theLoggerGuard protect the logger's existence,
 * while lock_ inside the object protects its contents. Code that can run beside destroyLogger must
 * use holdLogger, because the bare pointer from getLogger does not keep the object alive.
 */
#include "TavuLog.h"

#include "ProcessUtil.h"

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <shared_mutex>
#include <new>
#include <sstream>
#include <unistd.h>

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
    // Zero-filled, so a null format yields the empty text. Longer output is cut: 1500 characters
    // come back as the first 1023.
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
    // Waits until each LoggerHold is gone. A thread that has one itself must not destroy the
    // logger, as this mutex is not recursive.
    const std::unique_lock life(theLoggerLife);
    {
        std::lock_guard loggerGuard(theLoggerGuard);
        // destroyLogger clears the pointer before deleting, and another thread may have built a
        // new logger since; that one must stay registered.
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
    if (spare_ >= 0) {
        ::close(spare_);
    }
}

void TavuLog::setPath(const std::string& path)
{
    std::lock_guard guard(lock_);
    path_ = path;
    if (!path_.empty()) {
        keepSpare();
    }
}

void TavuLog::keepSpare()
{
    if (spare_ < 0) {
        spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
}

void TavuLog::openStream()
{
    stream_.clear();
    errno = 0;
    stream_.open(path_, std::ios::out | std::ios::app);
    const int error = errno;
    // Giving up the spare helps only against a descriptor shortage. Another error, such as EACCES,
    // returns at once with errno left for appendLine.
    if (stream_.is_open() || (error != EMFILE && error != ENFILE) || spare_ < 0) {
        return;
    }
    ::close(spare_);
    spare_ = -1;
    stream_.clear();
    stream_.open(path_, std::ios::out | std::ios::app);
    // Another thread can take the freed descriptor first. The first error is put back so that the
    // loss is reported as the shortage.
    if (!stream_.is_open()) {
        errno = error;
    }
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
    openStream();
    if (!stream_.is_open()) {
        // errno is passed on before keepSpare runs, since its open could overwrite it.
        recordLoss(errno);
        keepSpare();
        return;
    }
    // With lost_ at 3, a written note resets it to 0, and a record that then fails makes it 1. If
    // the note fails, the stream's error state fails the record too, and lost_ becomes 4.
    if (lost_ > 0) {
        const std::string note = logRecordText(
            formatText("Lost %llu log records before this one: the log could not be written - %s",
                       static_cast<unsigned long long>(lost_), std::strerror(lostError_)),
            sourceBaseName(__FILE__), __LINE__);
        if (writeLine(note)) {
            lost_ = 0;
        }
    }
    if (!writeLine(record)) {
        recordLoss(EIO);
    }
    stream_.close();
    // The close has just freed a descriptor, so a spare given up in openStream can be taken again.
    keepSpare();
}

bool TavuLog::writeLine(std::string_view line)
{
    stream_ << line << '\n';
    // Pushes the buffered text out now, so that a full disk shows in good() and the record counts
    // as lost.
    stream_.flush();
    return stream_.good();
}

void TavuLog::recordLoss(int error)
{
    ++lost_;
    lostError_ = error;
    if (!lossTold_) {
        lossTold_ = true;
        // Said once: a log that cannot be written would otherwise drown the
        // console. The count goes into the log once it can be written again.
        std::fprintf(stderr, "tavu: cannot write the log %s - %s; records are being lost\n",
                     path_.c_str(), std::strerror(error));
        std::fflush(stderr);
    }
}

std::uint64_t TavuLog::lostRecords()
{
    std::lock_guard guard(lock_);
    return lost_;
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
    // Looked up only under the shared lock, so the logger cannot be destroyed between the lookup
    // and its use.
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
    // Deleted after theLoggerGuard is released, because the destructor locks it again, after
    // theLoggerLife.
    delete logger;
}

std::string logRecordText(std::string_view message, std::string_view sourceFile, int line)
{
    std::ostringstream record;
    record << '[' << getTimestamp() << "] (" << tavu::platform::currentThreadId() << ")["
           << sourceFile << ':' << line << "] : " << message;
    std::string text = record.str();
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.erase(nul);
    }
    return text;
}

void writeLogRecord(TavuLog* logger, std::string_view message, std::string_view sourceFile,
                    int line)
{
    if (logger == nullptr) {
        return;
    }
    logger->appendLine(logRecordText(message, sourceFile, line));
}

const char* formatString(std::string& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The text is complete before out changes, so an argument may point into its old contents.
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
    // The copy supplies the NUL that %s needs and a string_view does not promise.
    const std::string file(sourceFile);
    std::fprintf(stderr, "** ASSERT: (%u) %s[%d]\n", tavu::platform::currentThreadId(),
                 file.c_str(), line);
    std::fflush(nullptr);
    // No static destructors: other threads may still be running and every
    // log record is already closed on disk.
    std::_Exit(1);
}
