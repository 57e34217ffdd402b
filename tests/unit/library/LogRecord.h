// Takes library log records apart for the tests (no std::regex: GCC 12 warns
// inside it under the sanitizer build).
#pragma once

#include <string>
#include <string_view>

namespace tavu::test {

// The ctime shape without its line end: "Sat Dec 12 04:49:02 2026"
// ('A' upper-case letter, 'a' lower-case, '9' digit, '_' digit or blank).
inline bool isCtimeText(std::string_view text)
{
    constexpr std::string_view shape = "Aaa Aaa _9 99:99:99 9999";
    if (text.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const char c = text[i];
        const bool digit = c >= '0' && c <= '9';
        bool ok = false;
        switch (shape[i]) {
        case 'A': ok = c >= 'A' && c <= 'Z'; break;
        case 'a': ok = c >= 'a' && c <= 'z'; break;
        case '9': ok = digit; break;
        case '_': ok = digit || c == ' '; break;
        default: ok = c == shape[i]; break;
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

struct LogRecord {
    std::string time;
    std::string thread;
    std::string file;
    std::string line;
    std::string message;
};

inline bool isNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "[time] (thread)[file:line] : message"; false when the line has another shape.
inline bool parseLogRecord(const std::string& text, LogRecord& out)
{
    const std::size_t timeEnd = text.find("] (");
    const std::size_t threadEnd = text.find(")[", timeEnd);
    const std::size_t whereEnd = text.find("] : ", threadEnd);
    if (text.empty() || text[0] != '[' || timeEnd == std::string::npos ||
        threadEnd == std::string::npos || whereEnd == std::string::npos) {
        return false;
    }
    out.time = text.substr(1, timeEnd - 1);
    out.thread = text.substr(timeEnd + 3, threadEnd - timeEnd - 3);
    const std::string where = text.substr(threadEnd + 2, whereEnd - threadEnd - 2);
    const std::size_t colon = where.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    out.file = where.substr(0, colon);
    out.line = where.substr(colon + 1);
    out.message = text.substr(whereEnd + 4);
    return isCtimeText(out.time) && isNumber(out.thread) && isNumber(out.line) &&
           !out.file.empty() && out.file.find_first_of("/\\") == std::string::npos;
}

} // namespace tavu::test
