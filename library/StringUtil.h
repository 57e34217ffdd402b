// Small text helpers shared by the library and the front end. They keep no
// state, never log and never fail loudly: checks answer false and
// conversions have a fixed fallback value.
#pragma once

#include <string>
#include <string_view>

// Offsets returned by findFirstOf when nothing is found.
inline constexpr int textNpos = -1;

// Comparison and search. Case folding is ASCII A to Z only.
[[nodiscard]] bool equalsIgnoreCase(std::string_view a, std::string_view b);
[[nodiscard]] bool equalsNoCase(std::string_view a, std::string_view b);
[[nodiscard]] bool containsIgnoreCase(std::string_view text, std::string_view part);
[[nodiscard]] bool containsNoCase(std::string_view part, std::string_view text);
[[nodiscard]] bool containsText(std::string_view part, std::string_view text);
// Offset of the first character of `text` that occurs in `set`, textNpos when none.
[[nodiscard]] int findFirstOf(std::string_view set, std::string_view text);
// Every character of `text` occurs in `allowed`; true for the empty text.
[[nodiscard]] bool containsOnly(std::string_view text, std::string_view allowed);
// Contains "http://", "https://" or "ftp://" anywhere, in any case.
[[nodiscard]] bool isUrl(std::string_view text);

// Case and trimming. The forms taking a reference change the text; those
// returning a text also return a copy of the result.
std::string toLower(std::string& text);
void toLowerInPlace(std::string& text);
std::string trimLeft(std::string_view characters, std::string& text);
std::string trimRight(std::string_view characters, std::string& text);
std::string trim(std::string_view characters, std::string& text);
void trimLeftInPlace(std::string_view characters, std::string& text);
void trimRightInPlace(std::string_view characters, std::string& text);
void trimInPlace(std::string_view characters, std::string& text);

// Numbers.
// Only the digits 0-9; true for the empty text.
[[nodiscard]] bool isDigits(std::string_view text);
// Digits, or "-" followed by digits.
[[nodiscard]] bool isInteger(std::string_view text);
// The decimal value when isInteger and it fits an int, otherwise -1.
[[nodiscard]] int toInt(std::string_view text);
// Digits only, read with C base detection: a leading 0 means octal ("010" is
// 8), so a hexadecimal text never passes. 0 for anything else.
[[nodiscard]] unsigned long toUnsigned(std::string_view text);
// The leading decimal number (as strtod reads it), 0 when there is none.
[[nodiscard]] double toDouble(std::string_view text);
[[nodiscard]] double stringToDouble(std::string_view text);
[[nodiscard]] std::string toString(int value);
[[nodiscard]] std::string intToString(int value);
[[nodiscard]] std::string ulongToString(unsigned long value);
// A copy that ends at the first NUL of the source.
[[nodiscard]] std::string copyCString(std::string_view text);
