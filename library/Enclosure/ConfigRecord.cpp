/*
 * Reads values out of "key=value" records and replaces single values in them. Reading takes two
 * steps: readConfigRecord fetches a bounded piece of the file, and findConfigValue searches its
 * tokens. setConfigLineValue works on the whole file instead, finds the value's exact byte range
 * by line, and swaps the file for an edited copy.
 */
#include "Enclosure/ConfigRecord.h"

#include "FileUtil.h"
#include "SecureBuffer.h"
#include "StringTokenizer.h"
#include "TavuLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* kTempRecord = "tempConfig.dat";
// A record is a few hundred bytes; one far beyond this is not a record.
constexpr std::size_t kMaxRecordBytes = 16U * 1024U * 1024U;

bool readWhole(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // The size is checked after reading; a record of exactly 16 MiB still passes.
    return !in.bad() && text.size() <= kMaxRecordBytes;
}

bool writeWhole(const std::string& path, const std::string& text)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const bool flushed = std::fflush(out) == 0;
    // fclose comes first in the condition so that the file is closed even when the write or the
    // flush failed.
    return (std::fclose(out) == 0) && written && flushed;
}

// Offset of the value of the first line whose key is `key`, and its length
// without the line's ending; nothing when no line has that key.
std::optional<std::pair<std::size_t, std::size_t>> findKeyLine(const std::string& text,
                                                               const std::string& key)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string_view line(text.data() + start, end - start);
        // The '=' must follow the key directly: key "ip" does not match the line "ipv=1", nor a
        // line with a space before the key.
        if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 &&
            line[key.size()] == '=') {
            std::size_t valueEnd = end;
            if (valueEnd > start && text[valueEnd - 1] == '\r') {
                --valueEnd;
            }
            // For "name=x\r\n" at offset 0 and key "name", the value starts at 5 and ends at 6, so
            // its length is 1 and the carriage return stays outside the range.
            const std::size_t valueStart = start + key.size() + 1;
            return std::make_pair(valueStart, valueEnd > valueStart ? valueEnd - valueStart : 0);
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace

std::string readConfigRecord(const std::string& path, std::size_t limit)
{
    SecureBuffer buffer;
    if (buffer.resize(limit) != 0) {
        return {};
    }
    readFileToBuffer(buffer, path);
    return buffer.c_str();
}

std::optional<std::string> findConfigValue(const std::string& text, const std::string& key)
{
    StringTokenizer tokens("=\n", text);
    const int count = tokens.countTokens();
    for (int i = 0; i < count; ++i) {
        if (tokens.nextToken() == key) {
            return tokens.nextToken();
        }
    }
    return std::nullopt;
}

int setConfigLineValue(const std::string& path, const std::string& key, std::string value)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return 7;
    }
    std::string text;
    if (!readWhole(path, text)) {
        TAVU_LOG("Could not read the record %s", path.c_str());
        return 1;
    }
    const auto line = findKeyLine(text, key);
    if (!line) {
        TAVU_LOG("The record %s has no %s line", path.c_str(), key.c_str());
        return 1;
    }
    // The line's own carriage return lies outside the replaced range, so one carried in by the
    // value would end up doubled.
    if (!value.empty() && value.back() == '\r') {
        value.pop_back();
    }
    text.replace(line->first, line->second, value);
    if (!writeWhole(kTempRecord, text)) {
        TAVU_LOG("Could not write %s: %s", kTempRecord, std::strerror(errno));
        (void)std::remove(kTempRecord);
        return 1;
    }
    // The rename works only within one file system, so the current directory and the record must
    // share one. Until it succeeds the old record stays untouched.
    if (std::rename(kTempRecord, path.c_str()) != 0) {
        TAVU_LOG("Could not replace %s: %s", path.c_str(), std::strerror(errno));
        (void)std::remove(kTempRecord);
        return 1;
    }
    return 0;
}
