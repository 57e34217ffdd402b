// The dialogue that collects the action and its options one prompt at a time
// when the program is started without arguments.
#include "CommandObject.h"
#include "LineInput.h"
#include "SecureBuffer.h"
#include "StringTokenizer.h"
#include "StringUtil.h"

#include <array>
#include <string_view>

namespace {

// The actions the dialogue offers ("help" is answered before the check).
constexpr std::array<std::string_view, 10> kDialogueActions = {
    "update",      "discover", "healthcheck", "report",  "resetzvm",
    "supportdump", "version",  "packageinfo", "collect", "configbackup"};

// The match is exact, so it relies on askAction having lowered the answer's case first: "Update"
// is found only as "update".
bool isDialogueAction(const std::string& action)
{
    for (std::string_view candidate : kDialogueActions) {
        if (candidate == action) {
            return true;
        }
    }
    return false;
}

// Case matters here too; the callers pass action_, which is lower case by the time askAction has
// returned 0.
bool isOneOf(const std::string& action, std::initializer_list<std::string_view> actions)
{
    for (std::string_view candidate : actions) {
        if (candidate == action) {
            return true;
        }
    }
    return false;
}

} // namespace

// The prompt is printed without a line end so that typing starts right after it. A prompt longer
// than 79 columns is wrapped by print, and the cursor then stays after its last piece.
std::string CommandObject::ask(const char* prompt, std::size_t maxLength, bool masked)
{
    writer_.print(prompt, false);
    std::string answer;
    // End of input leaves the answer empty: the caller treats it as missing
    // (or as "use the default" where the answer is optional), so the
    // dialogue always moves on.
    (void)readConsoleLine(writer_.output(), answer, maxLength, masked);
    return answer;
}

// Returns 0 when a known action was stored, 1 when nothing was entered and kSyntaxError for an
// unknown word. In the last case the "a" option and action_ are already set, so a caller must go
// by the result and not by action_. The limit of 12 characters just fits "configbackup", the
// longest action offered; a longer action name needs a higher limit in both prompts.
int CommandObject::askAction()
{
    std::string answer = ask("Please enter action (\"help\" for list): ", 12, false);
    // Only the first answer can ask for help. A second "help" goes on to the action check, is not
    // in the list and ends the dialogue as an invalid action.
    if (answer.empty() || equalsIgnoreCase(answer, "help")) {
        printGeneralUsage();
        answer = ask("Please enter action: ", 12, false);
    }
    // Must come before the answer is stored, because each later comparison of action_ is
    // case-sensitive.
    toLowerInPlace(answer);
    if (answer.empty()) {
        writer_.printError("Missing Input for option", "a");
        return 1;
    }
    addOption(CommandOption("a", answer));
    action_ = answer;
    if (!isDialogueAction(action_)) {
        writer_.printError("Invalid command action specified");
        printGeneralUsage();
        return kSyntaxError;
    }
    return 0;
}

// Stores the answer under the given option name only when it is not empty; otherwise it reports
// the option, shows the action's usage and returns 1. There is no second try: runInteractive skips
// the remaining questions after a failure.
int CommandObject::askRequired(const char* prompt, std::size_t maxLength, bool masked,
                               const char* option)
{
    std::string answer = ask(prompt, maxLength, masked);
    const WipeOnExit wipeAnswer(answer); // the Bayward password, say
    if (answer.empty()) {
        writer_.printError("Missing Input for option", option);
        printActionUsage(action_);
        return 1;
    }
    addOption(CommandOption(option, answer));
    return 0;
}

// An empty answer is fine for "configbackup" and "supportdump", which then run without an "l"
// option. For the other actions that come here it ends the dialogue with 1.
int CommandObject::askPackageLocation()
{
    const bool optional = isOneOf(action_, {"configbackup", "supportdump"});
    const char* prompt = optional ? "Please enter the file location (Optional): "
                                  : "Please enter firmware package location: ";
    std::string location = ask(prompt, 1023, false);
    // Trimming comes before the empty check, so an answer with nothing left after it counts as
    // missing.
    trimInPlace("\"", location);
    if (location.empty()) {
        if (optional) {
            return 0;
        }
        writer_.printError("Invalid Zevrin firmware package path");
        printActionUsage(action_);
        return 1;
    }
    addOption(CommandOption("l", location));
    return 0;
}

// Walks a table of five questions, and the validators both check an answer and store it as an
// option. An empty answer passes and stores nothing, which leaves the default in force. The first
// refused answer ends the walk with 1, while options stored by earlier answers stay.
int CommandObject::askUpdateChoices()
{
    struct Choice {
        const char* prompt;
        // Typing stops at this length, so it must fit the longest valid answer: 8 for "parallel"
        // and "odd-even", 2 for a wait of up to 60 minutes.
        std::size_t maxLength;
        const char* option; // null: the force list
        const char* error;
        // Looked at only when option is not null; it then selects the wait time check over the
        // activation order check.
        bool isWait;
    };
    static const Choice kChoices[] = {
        {"Please enter Force Update options if any (eg: version,health): ", 49, nullptr,
         "Invalid force option", false},
        {"Please enter ZV-Enet module activation order if any (eg: parallel or odd-even or "
         "serial or manual. Default: odd-even): ",
         8, "oe", "Invalid ZV-Enet module activation order", false},
        {"Please enter ZV-FC module activation order if any (eg: parallel or odd-even or serial "
         "or manual. Default: serial): ",
         8, "of", "Invalid ZV-FC module activation order", false},
        {"Please enter the time (in minutes) to wait between activating or rebooting ZV-Enet "
         "modules (max 60 mins. Default: 0 mins): ",
         2, "we", "Invalid wait time", true},
        {"Please enter the time (in minutes) to wait between activating or rebooting ZV-FC "
         "modules (max 60 mins. Default: 0 mins): ",
         2, "wf", "Invalid wait time", true},
    };
    for (const Choice& choice : kChoices) {
        const std::string answer = ask(choice.prompt, choice.maxLength, false);
        int rejected = 0;
        // The null test has to come first: the other two validators take the option name as a
        // std::string, which must not be built from a null pointer.
        if (choice.option == nullptr) {
            rejected = validateForceList(answer);
        } else if (choice.isWait) {
            rejected = validateWaitTime(choice.option, answer);
        } else {
            rejected = validateActivationOrder(choice.option, answer);
        }
        if (rejected != 0) {
            writer_.printError(choice.error, answer);
            printActionUsage(action_);
            return 1;
        }
    }
    return 0;
}

// Asks in a fixed order and carries the first nonzero result to the end, as each later step runs
// only while result is 0. For "update" the options come in the order a, i, u, p, l, cp and then
// the update choices; "discover" stops after a, s and e.
int CommandObject::runInteractive()
{
    if (const int result = askAction(); result != 0) {
        return result;
    }
    int result = 0;
    if (action_ == "discover") {
        result = askRequired("Please enter starting IP address: ", 39, false, "s");
        if (result == 0) {
            result = askRequired("Please enter ending IP address: ", 39, false, "e");
        }
    } else if (action_ != "packageinfo") {
        result = askRequired("Please enter Bayward IP Address: ", 39, false, "i");
        if (result == 0) {
            result = askRequired("Please enter Bayward Username: ", 40, false, "u");
        }
        if (result == 0) {
            result = askRequired("Please enter Bayward Password: ", 40, true, "p");
        }
    }
    if (result == 0 &&
        isOneOf(action_, {"packageinfo", "report", "update", "configbackup", "supportdump"})) {
        result = askPackageLocation();
    }
    if (result == 0 && isOneOf(action_, {"configbackup", "update", "supportdump"})) {
        const char* prompt = action_ == "supportdump"
                                 ? "Please enter supportdump encryption password (Optional): "
                                 : "Please enter Configuration backup password (Optional): ";
        // A password: masked like every other one, never shown.
        std::string password = ask(prompt, 255, true);
        const WipeOnExit wipePassword(password);
        // The password is optional: an empty answer adds no "cp" option and is not an error.
        if (!password.empty()) {
            addOption(CommandOption("cp", password));
        }
    }
    if (result == 0 && action_ == "update") {
        result = askUpdateChoices();
    }
    return result;
}

// Accepts an empty answer or at most two words, each exactly "version" or "health". So
// "version,health" passes, while "Version" is refused because the case is not folded here.
int CommandObject::validateForceList(const std::string& answer)
{
    if (answer.empty()) {
        return 0;
    }
    StringTokenizer tokenizer(",", answer);
    const int count = tokenizer.countTokens();
    if (count > 2) {
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        const std::string word = tokenizer.nextToken();
        if (word != "version" && word != "health") {
            return 1;
        }
    }
    // Stored as one option with the comma still in it, and only after each word has passed, so a
    // refused list leaves no option behind.
    addOption(CommandOption("f", answer));
    return 0;
}

// The case is ignored in the check, but the answer is stored as typed: "PARALLEL" passes and stays
// "PARALLEL", so whoever reads the option must ignore case as well.
int CommandObject::validateActivationOrder(const std::string& name, const std::string& answer)
{
    if (answer.empty()) {
        return 0;
    }
    for (const char* order : {"Parallel", "Odd-Even", "Serial", "Manual"}) {
        if (equalsIgnoreCase(answer, order)) {
            addOption(CommandOption(name, answer));
            return 0;
        }
    }
    return 1;
}

int CommandObject::validateWaitTime(const std::string& name, const std::string& answer)
{
    if (answer.empty()) {
        return 0;
    }
    const int minutes = toInt(answer);
    // Both ends are allowed: 0 and 60 pass, 61 is refused. The typed text is stored, not the
    // number.
    if (minutes < 0 || minutes > 60) {
        return 1;
    }
    addOption(CommandOption(name, answer));
    return 0;
}
