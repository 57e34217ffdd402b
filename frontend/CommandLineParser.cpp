// Joining the argument vector into one command line and splitting it into
// the action and the ordered option list.
#include "CommandObject.h"
#include "SecureBuffer.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// The action words the command line accepts, in this order. "powercontrol"
// is accepted although no handler serves it (run() then refuses it).
constexpr std::array<std::string_view, 12> kActionWords = {
    "update",       "discover",    "healthcheck", "version",  "report", "collect",
    "configbackup", "supportdump", "packageinfo", "resetzvm", "help",   "powercontrol"};

bool startsWith(std::string_view text, char character)
{
    return !text.empty() && text.front() == character;
}

} // namespace

bool CommandObject::isValidAction(const std::string& word)
{
    for (std::string_view candidate : kActionWords) {
        if (candidate == word) {
            return true;
        }
    }
    return false;
}

int CommandObject::joinArguments(const char* const* argv, int argc)
{
    std::string text;
    const WipeOnExit wipeText(text);
    // Room for every argument, its quotes and its blank at once: a text that
    // grew would leave its earlier copies, passwords and all, unwiped.
    std::size_t room = 0;
    for (int i = 1; i < argc; ++i) {
        room += std::strlen(argv[i]) + 3;
    }
    text.reserve(room);
    argumentSpans_.assign(static_cast<std::size_t>(std::max(argc, 0)), TextSpan{});
    const auto append = [this, &text](int index, std::string_view argument) {
        argumentSpans_[static_cast<std::size_t>(index)] = {text.size(), argument.size()};
        text += argument;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool quoted = argument.find(' ') != std::string_view::npos;
        text += quoted ? "\"" : "";
        append(i, argument);
        text += quoted ? "\"" : "";
        // "-f version, health" typed with a blank at the comma arrives as the
        // one value "version,health".
        const bool glue = i + 1 < argc && ((!argument.empty() && argument.back() == ',') ||
                                           startsWith(argv[i + 1], ','));
        if (glue) {
            while (i + 1 < argc && !startsWith(argv[i + 1], '-')) {
                ++i;
                append(i, argv[i]);
            }
        }
        text += ' ';
    }
    const int result = parseCommandLine(text);
    if (result != 0) {
        if (!action_.empty()) {
            printActionUsage(action_);
        } else {
            printGeneralUsage();
        }
    }
    return result;
}

int CommandObject::parseCommandLine(const std::string& text)
{
    wipeString(commandLine_);
    action_.clear();
    options_.clear();
    secretSpans_.clear();
    const int result = tokenizeOptions(text);
    if (!isValidAction(action_)) {
        action_.clear();
        reportParseError("Invalid command action specified", "");
        return result;
    }
    commandLine_ = text;
    return result;
}

void CommandObject::reportParseError(const std::string& message, const std::string& detail)
{
    // The parser is only used after run() lent it the console.
    TAVU_ASSERT(console_ != nullptr);
    console_->printError(message, detail);
}

int CommandObject::readOptionValue(const std::string& text, StringTokenizer& tokenizer, int index,
                                   int count, std::string& value, TextSpan& where)
{
    where = {};
    if (index + 1 >= count) {
        return index + 1;
    }
    // Read in place: a copy of a token may be a password's.
    const std::string_view line = text;
    const auto tokenStart = [&tokenizer](int piece) {
        return static_cast<std::size_t>(tokenizer.positionOf(piece));
    };
    const auto tokenEnd = [line](std::size_t start) {
        return std::min(line.find(' ', start), line.size());
    };
    const std::size_t begin = tokenStart(index + 1);
    std::size_t end = tokenEnd(begin);
    int last = index + 1;
    if (line.substr(begin, end - begin).find('"') != std::string_view::npos) {
        // A quoted value with blanks: take further tokens, with the blanks
        // that stood between them, up to one that holds the closing quote.
        for (int piece = index + 2; piece < count; ++piece) {
            const std::size_t start = tokenStart(piece);
            end = tokenEnd(start);
            last = piece;
            if (line.substr(start, end - start).find('"') != std::string_view::npos) {
                break;
            }
        }
    }
    std::string_view candidate = line.substr(begin, end - begin);
    candidate.remove_prefix(std::min(candidate.find_first_not_of('"'), candidate.size()));
    candidate.remove_suffix(candidate.size() - (candidate.find_last_not_of('"') + 1));
    if (startsWith(candidate, '-')) {
        return index + 1;
    }
    value.assign(candidate);
    where = {begin, end - begin};
    return last + 1;
}

int CommandObject::tokenizeOptions(const std::string& text)
{
    StringTokenizer tokenizer(" ", text);
    const int count = tokenizer.countTokens();
    int result = kSyntaxError;
    int index = 0;
    while (index < count) {
        std::string token = tokenizer.tokenAt(index);
        const WipeOnExit wipeToken(token);
        const bool stray =
            token.size() < 2 || (token.front() != '-' && (index != 0 || !isValidAction(token)));
        if (stray) {
            // A stray word right after a password is most likely the rest of
            // a password typed with a blank and without quotes: never show it.
            const bool afterSecret = !options_.empty() && isSecretOption(options_.back().getName());
            if (afterSecret) {
                secretSpans_.push_back(
                    {static_cast<std::size_t>(tokenizer.positionOf(index)), token.size()});
            }
            reportParseError("Invalid option format",
                             afterSecret ? shownValue(options_.back().getName(), token) : token);
            return kSyntaxError;
        }
        if (token.front() != '-') {
            action_ = token;
            options_.emplace_back("a", token);
            result = 0;
            ++index;
            continue;
        }
        CommandOption option(token.substr(1), "");
        std::string value;
        const WipeOnExit wipeValue(value);
        TextSpan where;
        const int next = readOptionValue(text, tokenizer, index, count, value, where);
        option.setValue(value);
        noteSecretValue(option.getName(), value, text, where);
        if (option.getName() == "a") {
            action_ = option.getValue();
            toLowerInPlace(action_);
        }
        options_.push_back(option);
        result = 0;
        index = next;
    }
    return result;
}
