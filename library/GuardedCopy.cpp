/*
 * Copies or appends C strings into fixed-size buffers and ends the process when the text and its
 * terminator do not fit. Nothing is truncated: the size check comes before the first write, so the
 * overflow report still shows the destination's old contents.
 */
#include "TavuLog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char* const cannotContinue = "ERROR: An exception occurred. TAVU cannot continue.";

void logAt(TavuLog* logger, const std::string& message, const LogSourceLocation& where)
{
    writeLogRecord(logger, message, sourceBaseName(where.file_name()),
                   static_cast<int>(where.line()));
}

// Reports the overflow on the console and in the log, then ends the process:
// writing on would corrupt the record the destination belongs to.
[[noreturn]] void overflow(const char* destination, std::size_t size, const char* source,
                           const LogSourceLocation& where)
{
    // The console comes first, so the message appears even when there is no logger.
    std::printf("%s\n", cannotContinue);
    std::fflush(stdout);
    TavuLog* logger = getLogger();
    if (logger == nullptr) {
        tavuFatalAssert(sourceBaseName(where.file_name()), static_cast<int>(where.line()));
    }
    // The destination may be unterminated; never read past its size.
    const std::string contents(destination, strnlen(destination, size));
    logAt(logger, cannotContinue, where);
    logAt(logger, "Buffer overflow caught!!!!", where);
    logAt(logger, formatText("Source = '%s'", source), where);
    logAt(logger, formatText("Destination size = %d", static_cast<int>(size)), where);
    logAt(logger, formatText("Destination contents = '%s'", contents.c_str()), where);
    // _Exit runs no destructors or exit handlers and need not flush stdio, so every open output
    // stream is flushed by hand.
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

void guardedCopy(char* destination, std::size_t size, const char* source,
                 LogSourceLocation where)
{
    TAVU_ASSERT(destination != nullptr);
    const char* text = source == nullptr ? "" : source;
    const std::size_t length = std::strlen(text);
    // A size of 8 takes at most 7 characters; a size of 0 fails even for an empty source.
    if (length + 1 > size) {
        overflow(destination, size, text, where);
    }
    // Clearing the whole buffer supplies the terminator, as memcpy brings only the characters, and
    // leaves nothing of a longer old text behind. `source` must not point into `destination`, or
    // it would be erased before it is copied.
    std::memset(destination, 0, size);
    std::memcpy(destination, text, length);
}

void guardedAppend(char* destination, std::size_t size, const char* source,
                   LogSourceLocation where)
{
    TAVU_ASSERT(destination != nullptr);
    const char* text = source == nullptr ? "" : source;
    const std::size_t length = std::strlen(text);
    // `used` is at most `size`, so the subtraction below cannot wrap. A destination without a
    // terminator gives `used` equal to `size` and counts as an overflow even for an empty source.
    // With size 8 and "abc" in place, 5 bytes are left, enough for 4 more characters.
    const std::size_t used = strnlen(destination, size);
    if (size - used < length + 1) {
        overflow(destination, size, text, where);
    }
    std::memcpy(destination + used, text, length + 1);
}
