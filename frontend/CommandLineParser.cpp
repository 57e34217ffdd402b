// Joining the argument vector into one command line and splitting it into
// the action and the ordered option list.
#include "CommandObject.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <array>
#include <string_view>

namespace {

// The action words the command line accepts, in this order. "powercontrol"
// is accepted although no handler serves it (run() then refuses it).
constexpr std::array<std::string_view, 12> kActionWords = {
    "update",       "discover",    "healthcheck", "version",  "report", "collect",
    "configbackup", "supportdump", "packageinfo", "resetzvm", "help",   "powercontrol"};

bool startsWith(const std::string& text, char character)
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
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        text += argument.find(' ') != std::string::npos ? "\"" + argument + "\"" : argument;
        // "-f version, health" typed with a blank at the comma arrives as the
        // one value "version,health".
        const bool glue = i + 1 < argc && ((!argument.empty() && argument.back() == ',') ||
                                           startsWith(argv[i + 1], ','));
        if (glue) {
            while (i + 1 < argc && !startsWith(argv[i + 1], '-')) {
                ++i;
                text += argv[i];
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
    commandLine_.clear();
    action_.clear();
    options_.clear();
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

int CommandObject::tokenizeOptions(const std::string& text)
{
    StringTokenizer tokenizer(" ", text);
    const int count = tokenizer.countTokens();
    int result = kSyntaxError;
    int index = 0;
    while (index < count) {
        const std::string token = tokenizer.tokenAt(index);
        // A stray word right after a password is most likely the rest of a
        // password typed with a blank and without quotes: never show it.
        const std::string shown =
            !options_.empty() ? shownValue(options_.back().getName(), token) : token;
        if (token.size() < 2) {
            reportParseError("Invalid option format", shown);
            return kSyntaxError;
        }
        if (token.front() != '-') {
            if (index != 0 || !isValidAction(token)) {
                reportParseError("Invalid option format", shown);
                return kSyntaxError;
            }
            action_ = token;
            options_.emplace_back("a", token);
            result = 0;
            ++index;
            continue;
        }
        CommandOption option(token.substr(1), "");
        int next = index + 1;
        if (index + 1 < count) {
            std::string candidate = tokenizer.tokenAt(index + 1);
            int last = index + 1;
            if (candidate.find('"') != std::string::npos) {
                // A quoted value with blanks: take further tokens, with the
                // blanks that stood between them, up to one that holds the
                // closing quote.
                for (int piece = index + 2; piece < count; ++piece) {
                    const std::string previous = tokenizer.tokenAt(piece - 1);
                    const int gap =
                        tokenizer.positionOf(piece) -
                        (tokenizer.positionOf(piece - 1) + static_cast<int>(previous.size()));
                    const std::string current = tokenizer.tokenAt(piece);
                    candidate += std::string(static_cast<std::size_t>(gap), ' ') + current;
                    last = piece;
                    if (current.find('"') != std::string::npos) {
                        break;
                    }
                }
                trimInPlace("\"", candidate);
            }
            if (!startsWith(candidate, '-')) {
                option.setValue(candidate);
                next = last + 1;
            }
        }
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
