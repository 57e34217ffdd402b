// The text records of the domain configuration archive ("config.dat" files
// of key "=" value lines) as the archive readers and the repair use them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

// How much of a record the readers look at: keys in the first bytes are
// found, anything later is not read.
inline constexpr std::size_t configRecordReadBytes = 1024;
inline constexpr std::size_t networkRecordReadBytes = 4096;

// At most `limit` bytes of the file, up to its first zero byte; empty when
// the file is missing or unreadable.
[[nodiscard]] std::string readConfigRecord(const std::string& path, std::size_t limit);

// The value of `key` in a record's text, found as the domain manager's own
// readers find it: the text is split at every "=" and line feed (runs count
// as one), the first token equal to `key` is the key and the token after it
// its value (a carriage return before the line feed stays in the value; an
// empty value yields the next key). Nothing when no token equals `key`; ""
// when the key is the last token.
[[nodiscard]] std::optional<std::string> findConfigValue(const std::string& text,
                                                         const std::string& key);

// Sets the value of the first line of the record whose key is exactly `key`
// to `value` and changes nothing else: other lines, their order, empty lines
// and each line's own ending (a carriage return included) stay byte for byte.
// A carriage return at the end of `value` is not copied. The record is
// rewritten through "tempConfig.dat" in the current directory and replaced
// only once that copy is complete. 0; 7 when the file is missing; 1 when no
// line has the key, or the copy cannot be written.
[[nodiscard]] int setConfigLineValue(const std::string& path, const std::string& key,
                                     std::string value);
