/*
 * Checks the text given for a command-line option against the rule its option spec holds: no rule
 * at all, an integer in a range, a text of bounded length and alphabet, or a list of known words.
 * The limits are set when the spec is built, and validate() then answers true or false for each
 * value. The text spec also stores a reason through setMessage(); the number and word-list specs
 * reject without one, leaving the stored message as it was.
 */
#include "CommandOptionSpec.h"

#include "StringTokenizer.h"
#include "StringUtil.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace optionchars {
const char* const kFileSet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.\\/:";
const char* const kPasswordSet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_."
                                 " !\"#$%&'()*+,-./:;<=>?@[\\]^_`~";
const char* const kPackagePathSet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                    " !\"#$%&'()*+,-./:;<=>?@[\\]^_`~";
const char* const kHexAddressSet = "ABCDEFabcdef0123456789.:";
const char* const kAddressSet = "ABCDEFabcdef0123456789.:abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOP"
                                "QRSTUVWXYZABCDEFabcdef0123456789.:-";
// The backslash and "@" let names such as DOMAIN\name and name@domain pass.
const char* const kUserSet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.\\@";
} // namespace optionchars

namespace {

// Comma-separated items; runs of commas and commas at either end give no
// empty item.
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    StringTokenizer tokenizer(",", text);
    // The count is taken once, before nextToken() starts using tokens up, so exactly that many are
    // read: "a,,b" gives "a" and "b".
    for (int count = tokenizer.countTokens(); count > 0; --count) {
        words.push_back(tokenizer.nextToken());
    }
    return words;
}

} // namespace

CommandOptionSpec::CommandOptionSpec(std::string name, std::string description, bool required)
    : name_(std::move(name)), description_(std::move(description)), required_(required)
{
}

bool CommandOptionSpec::validate(const std::string& /*value*/)
{
    return true;
}

NumberCommandOptionSpec::NumberCommandOptionSpec(std::string name, std::string description,
                                                 bool required, std::int32_t minimum,
                                                 std::int32_t maximum)
    : CommandOptionSpec(std::move(name), std::move(description), required), minimum_(minimum),
      maximum_(maximum)
{
}

bool NumberCommandOptionSpec::validate(const std::string& value)
{
    if (!isInteger(value)) {
        return false;
    }
    // A number too large for any bound is out of range, never wrapped.
    long long number = 0;
    const char* end = value.data() + value.size();
    const auto [last, error] = std::from_chars(value.data(), end, number);
    // Success alone is not enough: stopping before the end would mean that just a prefix was read.
    if (error != std::errc() || last != end) {
        return false;
    }
    // Both bounds are themselves accepted and widen to long long here. With bounds 1 and 60,
    // 4294967297 keeps its size and fails; cut to 32 bits it would be 1 and pass.
    return number >= minimum_ && number <= maximum_;
}

StringCommandOptionSpec::StringCommandOptionSpec(std::string name, std::string description,
                                                 bool required, std::uint32_t minLength,
                                                 std::uint32_t maxLength,
                                                 std::string allowedCharacters)
    : CommandOptionSpec(std::move(name), std::move(description), required), minLength_(minLength),
      maxLength_(maxLength), allowedCharacters_(std::move(allowedCharacters))
{
}

// Length is tested before characters, so a value that breaks both rules gets the length message.
// The messages quote the limit or the allowed set but not the value, which may be a password.
bool StringCommandOptionSpec::validate(const std::string& value)
{
    if (value.size() < minLength_) {
        setMessage("The option value is too short. The minimum length allowed is: " +
                   std::to_string(minLength_));
        return false;
    }
    if (value.size() > maxLength_) {
        setMessage("The option value is too long. The maximum length allowed is: " +
                   std::to_string(maxLength_));
        return false;
    }
    if (!containsOnly(value, allowedCharacters_)) {
        setMessage("The option value contains invalid characters. The following characters are "
                   "allowed: " +
                   allowedCharacters_);
        return false;
    }
    return true;
}

ValuemapCommandOptionSpec::ValuemapCommandOptionSpec(std::string name, std::string description,
                                                     bool required, std::string allowedWords)
    : CommandOptionSpec(std::move(name), std::move(description), required),
      allowedWords_(std::move(allowedWords))
{
}

bool ValuemapCommandOptionSpec::validate(const std::string& value)
{
    if (value.empty()) {
        return false;
    }
    const std::vector<std::string> allowed = splitWords(allowedWords_);
    // Words are looked up one by one, so order and repeats do not matter, and one unknown word
    // rejects the list. With "a,b" allowed, "b,a" and "a,a" pass while "a,c" fails.
    for (const std::string& word : splitWords(value)) {
        bool known = false;
        for (const std::string& candidate : allowed) {
            known = known || candidate == word;
        }
        if (!known) {
            return false;
        }
    }
    return true;
}
