// The program's command object: it collects the action and its options from
// the command line or the interactive dialogue, finds the action's handler,
// lets it check the options and run, and owns the console writer and the
// front-end log through which everything is shown.
#pragma once

#include "CommandOption.h"
#include "ConsoleWriter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CommandHandler;

// The option list and the action as the parser and the dialogue fill them and
// the handlers read them. Names compare exactly (case-sensitive); a repeated
// option is kept and its first occurrence wins.
class CommandObjectBase {
public:
    static constexpr int kNoSuchOption = 35;

    [[nodiscard]] std::string getAction() const { return action_; }
    void setAction(const std::string& action) { action_ = action; }
    void addOption(const CommandOption& option) { options_.push_back(option); }
    [[nodiscard]] std::size_t optionCount() const { return options_.size(); }
    // Copies option `index` into `option`: 0, or 35 when there is none.
    [[nodiscard]] int getOptionAt(std::size_t index, CommandOption& option) const;
    // Copies the first option named `name`: 0, or 35 when there is none.
    [[nodiscard]] int findOption(const std::string& name, CommandOption& option) const;
    // The value of the first option named `name`; empty when there is none.
    [[nodiscard]] std::string getOptionValue(const std::string& name) const;
    // True for an option given, even with an empty value.
    [[nodiscard]] bool hasOption(const std::string& name) const;
    // Overwrites the first option of the same name: 0, or 35 when there is none.
    [[nodiscard]] int replaceOption(const CommandOption& option);
    [[nodiscard]] const std::string& getCommandLine() const { return commandLine_; }

protected:
    ConsoleWriter* console_ = nullptr; // where the parser reports errors
    std::vector<CommandOption> options_;
    std::string commandLine_;
    std::string action_;
};

class CommandObject : public CommandObjectBase {
public:
    static constexpr int kSyntaxError = 36;

    // Console output goes to `output` (stdout in the product).
    explicit CommandObject(std::FILE* output = stdout);
    ~CommandObject();
    CommandObject(const CommandObject&) = delete;
    CommandObject& operator=(const CommandObject&) = delete;

    // Creates the front-end log "tavu-<pid>.log" in the current directory, or
    // else in the temporary directory. 0, or 1 after printing why not.
    [[nodiscard]] int openLogFile();
    void printBanner();
    // Parses or asks for the action and runs it; the result is the exit code.
    [[nodiscard]] int run(int argc, const char* const* argv);

    // The action table with one row per handler and how to get more help.
    void printGeneralUsage();
    // The usage of the handler of `action` (any letter case). Returns 1.
    int printActionUsage(const std::string& action);

    // Command-line parsing (arguments 1 .. argc-1). 0, or 36 after printing
    // the error and the usage.
    [[nodiscard]] int joinArguments(const char* const* argv, int argc);
    [[nodiscard]] int parseCommandLine(const std::string& text);
    [[nodiscard]] int tokenizeOptions(const std::string& text);
    [[nodiscard]] static bool isValidAction(const std::string& word);

    // The interactive dialogue: 0 when every answer was accepted, 1 for a
    // missing or invalid answer, 36 for an action outside the list.
    [[nodiscard]] int runInteractive();
    // Dialogue answer checks: 0 accepted (the option is added when the answer
    // is not empty), 1 rejected.
    [[nodiscard]] int validateForceList(const std::string& answer);
    [[nodiscard]] int validateActivationOrder(const std::string& name, const std::string& answer);
    [[nodiscard]] int validateWaitTime(const std::string& name, const std::string& answer);

    [[nodiscard]] ConsoleWriter& writer() { return writer_; }
    [[nodiscard]] bool getPauseAtExit() const { return pauseAtExit_; }
    void setStartDirectory(const std::string& directory) { startDirectory_ = directory; }
    [[nodiscard]] const std::string& getStartDirectory() const { return startDirectory_; }
    [[nodiscard]] const std::string& getLogPath() const { return logPath_; }
    [[nodiscard]] const std::vector<std::unique_ptr<CommandHandler>>& handlers() const
    {
        return handlers_;
    }

private:
    void registerHandlers();
    [[nodiscard]] CommandHandler* findHandler(const std::string& name, bool ignoreCase) const;
    [[nodiscard]] int runHandler(CommandHandler& handler);
    [[nodiscard]] bool tryLogPath(const std::string& directory);
    void reportParseError(const std::string& message, const std::string& detail);
    // Dialogue steps.
    [[nodiscard]] int askAction();
    [[nodiscard]] int askRequired(const char* prompt, std::size_t maxLength, bool masked,
                                  const char* option);
    [[nodiscard]] int askPackageLocation();
    [[nodiscard]] int askUpdateChoices();
    [[nodiscard]] std::string ask(const char* prompt, std::size_t maxLength, bool masked);

    ConsoleWriter writer_;
    std::vector<std::unique_ptr<CommandHandler>> handlers_;
    bool pauseAtExit_ = false;
    std::string startDirectory_;
    std::string logPath_;
};
