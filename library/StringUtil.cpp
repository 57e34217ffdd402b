/*
 * Stateless text helpers built in layers: case-blind comparisons work on lowered copies, the trims
 * that return a text call their in-place forms, and the number parsers check the characters before
 * they convert. Several names are plain aliases that differ at most in argument order, so a change
 * to the underlying function reaches them all.
 */
#include "StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

char lowerAscii(char c)
{
    // Independent of the locale; bytes outside A to Z, such as those of UTF-8 sequences, pass
    // unchanged.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), lowerAscii);
    return result;
}

} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    // Folding never changes the length, so texts of unequal size are rejected without making
    // copies.
    return a.size() == b.size() && lowered(a) == lowered(b);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return equalsIgnoreCase(a, b);
}

bool containsIgnoreCase(std::string_view text, std::string_view part)
{
    // An empty part is found at offset 0, so it counts as contained in every text.
    return lowered(text).find(lowered(part)) != std::string::npos;
}

bool containsNoCase(std::string_view part, std::string_view text)
{
    // Takes the part first, the reverse of containsIgnoreCase; swapping the arguments still
    // compiles but asks the opposite question.
    return containsIgnoreCase(text, part);
}

bool containsText(std::string_view part, std::string_view text)
{
    return text.find(part) != std::string_view::npos;
}

int findFirstOf(std::string_view set, std::string_view text)
{
    const std::size_t offset = text.find_first_of(set);
    return offset == std::string_view::npos ? textNpos : static_cast<int>(offset);
}

bool containsOnly(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

bool isUrl(std::string_view text)
{
    const std::string lower = lowered(text);
    return lower.find("http://") != std::string::npos ||
           lower.find("https://") != std::string::npos ||
           lower.find("ftp://") != std::string::npos;
}

std::string toLower(std::string& text)
{
    toLowerInPlace(text);
    return text;
}

void toLowerInPlace(std::string& text)
{
    std::transform(text.begin(), text.end(), text.begin(), lowerAscii);
}

std::string trimLeft(std::string_view characters, std::string& text)
{
    trimLeftInPlace(characters, text);
    return text;
}

std::string trimRight(std::string_view characters, std::string& text)
{
    trimRightInPlace(characters, text);
    return text;
}

std::string trim(std::string_view characters, std::string& text)
{
    trimInPlace(characters, text);
    return text;
}

void trimLeftInPlace(std::string_view characters, std::string& text)
{
    const std::size_t first = text.find_first_not_of(characters);
    // When all characters are to be trimmed, or the text is empty, the search gives npos and the
    // whole text goes.
    text.erase(0, first == std::string::npos ? text.size() : first);
}

void trimRightInPlace(std::string_view characters, std::string& text)
{
    const std::size_t last = text.find_last_not_of(characters);
    // One past the last character kept: for "ab " with blanks trimmed, last is 1 and the erase
    // starts at 2.
    text.erase(last == std::string::npos ? 0 : last + 1);
}

void trimInPlace(std::string_view characters, std::string& text)
{
    // Trimming the right end first leaves fewer characters to move when the front is erased.
    trimRightInPlace(characters, text);
    trimLeftInPlace(characters, text);
}

bool isDigits(std::string_view text)
{
    return containsOnly(text, "0123456789");
}

bool isInteger(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    if (text.front() == '-') {
        // A lone "-" is refused here, because isDigits would accept the empty rest.
        return text.size() > 1 && isDigits(text.substr(1));
    }
    return isDigits(text);
}

int toInt(std::string_view text)
{
    // Keeps out "+5", " 5" and "5x". A result of -1 is ambiguous, since the text "-1" gives it
    // too.
    if (!isInteger(text)) {
        return -1;
    }
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond int's range has no meaning here; it gets the fallback.
    if (error != std::errc() || end != text.data() + text.size()) {
        return -1;
    }
    return value;
}

unsigned long toUnsigned(std::string_view text)
{
    // isDigits accepts the empty text, so that case needs its own test.
    if (!isDigits(text) || text.empty()) {
        return 0;
    }
    // strtoul needs a NUL at the end, which a string_view does not promise.
    const std::string digits(text);
    return std::strtoul(digits.c_str(), nullptr, 0);
}

double toDouble(std::string_view text)
{
    const std::string copy(text);
    // Trailing text is ignored, so "2.5x" gives 2.5; the decimal point follows the C locale in
    // force.
    return std::strtod(copy.c_str(), nullptr);
}

double stringToDouble(std::string_view text)
{
    return toDouble(text);
}

std::string toString(int value)
{
    return std::to_string(value);
}

std::string intToString(int value)
{
    return std::to_string(value);
}

std::string ulongToString(unsigned long value)
{
    return std::to_string(value);
}

std::string copyCString(std::string_view text)
{
    // Without a NUL, find gives npos and substr takes the whole text.
    return std::string(text.substr(0, text.find('\0')));
}
