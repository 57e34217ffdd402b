// The library log: one process-wide text file that every library function
// and the front end's handlers append their diagnostics to.
//
// Each record is opened, written, flushed and closed under the log's lock, so
// records from concurrent threads never mix and everything written so far is
// on disk when the process ends abruptly (fatal assertion, crash handler).
#pragma once

#include "Platform/Thread.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <shared_mutex>
#include <source_location>
#include <string>
#include <string_view>

// Where a guarded copy was called from. clang before 15 with libstdc++ has
// no std::source_location (the fuzz targets are built with clang); the
// compiler's builtins give the same two facts there.
#if defined(__cpp_lib_source_location)
using LogSourceLocation = std::source_location;
#else
struct LogSourceLocation {
    static constexpr LogSourceLocation current(const char* file = __builtin_FILE(),
                                               std::uint_least32_t line = __builtin_LINE()) noexcept
    {
        return LogSourceLocation{file, line};
    }
    [[nodiscard]] constexpr const char* file_name() const noexcept { return file_; }
    [[nodiscard]] constexpr std::uint_least32_t line() const noexcept { return line_; }
    const char* file_ = "";
    std::uint_least32_t line_ = 0;
};
#endif

class TavuLog {
public:
    TavuLog();
    ~TavuLog();
    TavuLog(const TavuLog&) = delete;
    TavuLog& operator=(const TavuLog&) = delete;

    // Replaces the file the records go to. Until a path is set, records are
    // dropped. With a path the log keeps one spare descriptor, which it gives
    // up for a moment to write a record when the process has no other left:
    // the records that say why something failed for want of descriptors are
    // the ones that must not be lost.
    void setPath(const std::string& path);
    [[nodiscard]] std::string getPath();

    // Appends one record and a line end. A file that cannot be opened or
    // written (no descriptor left, say) loses the record but never stops the
    // program: the first loss is told on standard error, and the next record
    // that gets through is preceded by a line that counts the records lost.
    void appendLine(std::string_view record);

    // Records lost since the last one written (test builds read it).
    [[nodiscard]] std::uint64_t lostRecords();

private:
    // Writes one line to the open stream; false when it failed.
    [[nodiscard]] bool writeLine(std::string_view line);
    void recordLoss(int error);
    // Opens the log for one record, through the spare descriptor if need be.
    // errno is set when it fails.
    void openStream();
    void keepSpare();

    tavu::platform::CriticalSection lock_; // guards every member below
    std::string path_;
    bool enabled_ = false;
    std::ofstream stream_;
    std::uint64_t lost_ = 0;
    int lostError_ = 0;
    bool lossTold_ = false;
    int spare_ = -1;
};

// The process's logger, built on first use. Null only when it cannot be
// allocated. The object stays owned by the log module.
[[nodiscard]] TavuLog* getLogger();

// Destroys the process's logger (library clean-up); a later getLogger builds
// a fresh one with an empty path. A record that another thread is writing at
// that moment is completed first.
void destroyLogger();

// The process's logger, kept from going while the holder writes a record.
class LoggerHold {
public:
    LoggerHold(std::shared_lock<std::shared_mutex> life, TavuLog* logger)
        : life_(std::move(life)), logger_(logger)
    {
    }
    [[nodiscard]] TavuLog* get() const { return logger_; }

private:
    std::shared_lock<std::shared_mutex> life_;
    TavuLog* logger_;
};
[[nodiscard]] LoggerHold holdLogger();

// "[time] (thread)[file:line] : message", the message taken up to its first
// NUL.
[[nodiscard]] std::string logRecordText(std::string_view message, std::string_view sourceFile,
                                        int line);

// Builds the record (logRecordText) and appends it.
void writeLogRecord(TavuLog* logger, std::string_view message, std::string_view sourceFile,
                    int line);

// Formats printf-style into `out`, keeping at most 1023 characters, and
// returns out.c_str() so the result can be passed on directly.
const char* formatString(std::string& out, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The same formatting, returned as a new text.
[[nodiscard]] std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The base name of a source path (after its last '/' or '\').
[[nodiscard]] constexpr std::string_view sourceBaseName(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Writes "** ASSERT: (thread) file[line]" to standard error and ends the
// process with exit code 1. For programmer errors and missing loggers only;
// peer and file input never reach it.
[[noreturn]] void tavuFatalAssert(std::string_view sourceFile, int line);

// Appends one formatted record to the library log with the caller's file and
// line; a missing logger is the fatal assertion.
#define TAVU_LOG(...)                                                                              \
    do {                                                                                           \
        std::string tavuLogText_;                                                                  \
        (void)formatString(tavuLogText_, __VA_ARGS__);                                             \
        const LoggerHold tavuLogger_ = holdLogger();                                               \
        if (tavuLogger_.get() == nullptr) {                                                        \
            tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);                                   \
        }                                                                                          \
        writeLogRecord(tavuLogger_.get(), tavuLogText_, sourceBaseName(__FILE__), __LINE__);       \
    } while (false)

// Ends the process through the fatal assertion when `condition` is false.
#define TAVU_ASSERT(condition)                                                                     \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);                                   \
        }                                                                                          \
    } while (false)

// Guarded copy and append into the library's fixed-size text fields. A source
// that does not fit (with its NUL) is a programming error that would corrupt
// the record: it prints "ERROR: An exception occurred. TAVU cannot continue.",
// logs the source, size and destination, and ends the process with code 1.
// A null source counts as the empty text.
void guardedCopy(char* destination, std::size_t size, const char* source,
                 LogSourceLocation where = LogSourceLocation::current());
void guardedAppend(char* destination, std::size_t size, const char* source,
                   LogSourceLocation where = LogSourceLocation::current());

template <std::size_t N>
void guardedCopy(char (&destination)[N], const char* source,
                 LogSourceLocation where = LogSourceLocation::current())
{
    guardedCopy(destination, N, source, where);
}

template <std::size_t N>
void guardedAppend(char (&destination)[N], const char* source,
                   LogSourceLocation where = LogSourceLocation::current())
{
    guardedAppend(destination, N, source, where);
}
