/*
 * Holds the option rules of an action and checks a parsed command line against them before the
 * action runs. The add functions append specs to one list, which both the required-option check
 * and the value check then read. prepare runs first and execute only after it returned 0, since
 * runHandler prints the usage and stops on any other code. Passwords typed at a prompt are written
 * back into the command, so later lookups there find the answer instead of "*".
 */
#include "CommandHandler.h"

#include "CommandObject.h"
#include "LineInput.h"
#include "TavuInit.h"
#include "Update/EngineInstall.h"

namespace {

constexpr int kSyntaxError = 36;
constexpr std::size_t kPasswordMaxLength = 40;

} // namespace

// An action that does not override this ends with 28, which runHandler passes on as its result.
int CommandHandler::execute(CommandObject& /*command*/)
{
    return kNotImplemented;
}

int CommandHandler::startLibrary()
{
    // Every action that starts the library may reach the update engine
    // (the update action does); it is installed once per process.
    installUpdateEngine();
    return reportResult(initializeLibrary(iface_, ""));
}

int CommandHandler::reportResult(int code)
{
    if (code != 0) {
        console_->printError(iface_.getErrorString(code));
    }
    return code;
}

// Specs keep the order in which they are added: missing options are reported in that order, and
// the first spec with a given name decides.
void CommandHandler::addStringOption(const std::string& name, const std::string& description,
                                     bool required, std::uint32_t minLength,
                                     std::uint32_t maxLength, const std::string& allowedCharacters)
{
    optionSpecs_.push_back(std::make_unique<StringCommandOptionSpec>(
        name, description, required, minLength, maxLength, allowedCharacters));
}

void CommandHandler::addValuemapOption(const std::string& name, const std::string& description,
                                       bool required, const std::string& allowedWords)
{
    optionSpecs_.push_back(
        std::make_unique<ValuemapCommandOptionSpec>(name, description, required, allowedWords));
}

void CommandHandler::addNumberOption(const std::string& name, const std::string& description,
                                     bool required, std::int32_t minimum, std::int32_t maximum)
{
    optionSpecs_.push_back(
        std::make_unique<NumberCommandOptionSpec>(name, description, required, minimum, maximum));
}

// Uses the base spec, with no limits to pass on. The parser leaves the value empty when the
// command line ends or another option follows.
void CommandHandler::addFlagOption(const std::string& name, const std::string& description,
                                   bool required)
{
    optionSpecs_.push_back(std::make_unique<CommandOptionSpec>(name, description, required));
}

void CommandHandler::addCommonOptions()
{
    // The parser stores the action itself as option "a", so without this spec prepare would refuse
    // the command with 36.
    addValuemapOption("a", "Action", true, name_);
    addStringOption("i", "Remote Bayward IP address or DNS name", true, 3, 39,
                    optionchars::kAddressSet);
    addStringOption("u", "Bayward user name", true, 1, 40, optionchars::kUserSet);
    addStringOption("p", "Bayward password", true, 3, 40, optionchars::kPasswordSet);
    addStringOption("zvu", "Zevrin Manager user name", false, 1, 31, optionchars::kUserSet);
    addStringOption("zvp", "Zevrin Manager password", false, 3, 40, optionchars::kPasswordSet);
}

bool CommandHandler::checkRequiredOptions(const CommandObject& command)
{
    // Runs through the whole list instead of stopping at the first gap, so one run names every
    // missing option.
    bool missing = false;
    for (const auto& spec : optionSpecs_) {
        if (spec->isRequired() && !command.hasOption(spec->getName())) {
            console_->printError("Missing required option: -" + spec->getName());
            missing = true;
        }
    }
    return missing;
}

bool CommandHandler::validateOption(const std::string& name, const std::string& value)
{
    for (const auto& spec : optionSpecs_) {
        if (spec->getName() != name) {
            continue;
        }
        spec->setMessage("");
        if (spec->validate(value)) {
            return true;
        }
        // Copied out of the spec because prepare prints it after this call. An undeclared name
        // also gives false but leaves the message untouched.
        validationMessage_ = spec->getMessage();
        return false;
    }
    return false;
}

// Asks for the password of a "*" option and stores the answer in place of
// the "*". 0, or 1 when nothing was typed (or the input ended).
int CommandHandler::promptPassword(CommandObject& command, CommandOption& option)
{
    if (option.getName() == "p") {
        console_->print("Please enter Bayward Password: ", false);
    } else {
        console_->print("The target configuration is integrated into a Zevrin Domain. Please "
                        "enter the Zevrin Domain administrative user credentials to continue.");
        console_->print("Password: ", false);
    }
    std::string answer;
    // Declared after the string, so it is destroyed first, while the string still exists.
    const WipeOnExit wipeAnswer(answer);
    (void)readConsoleLine(console_->output(), answer, kPasswordMaxLength, true);
    if (answer.empty()) {
        console_->printError("Invalid input");
        return 1;
    }
    // The caller's copy must change too: prepare validates that copy next, not the stored option.
    option.setValue(answer);
    (void)command.replaceOption(option);
    return 0;
}

int CommandHandler::prepare(CommandObject& command)
{
    // Comes before the loop so that nobody is asked for a password when the command is refused
    // anyway.
    if (checkRequiredOptions(command)) {
        return kSyntaxError;
    }
    // Goes by position, as a lookup by name would reach only the first of a repeated option.
    for (std::size_t i = 0; i < command.optionCount(); ++i) {
        CommandOption option;
        (void)command.getOptionAt(i, option);
        validationMessage_.clear();
        const bool prompted =
            (option.getName() == "p" || option.getName() == "zvp") && option.getValue() == "*";
        // Must precede validation: "*" is one character, while both passwords declare a minimum of
        // 3. The typed answer is then validated like any other value.
        if (prompted && promptPassword(command, option) != 0) {
            return 1;
        }
        if (!validateOption(option.getName(), option.getValue())) {
            console_->printError("The specified option is not valid: -" + option.getName() + " " +
                                 shownValue(option.getName(), option.getValue()));
            if (!validationMessage_.empty()) {
                console_->print(validationMessage_);
            }
            return kSyntaxError;
        }
    }
    return 0;
}
