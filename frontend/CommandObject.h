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
class StringTokenizer;

// The option list and the action as the parser and the dialogue fill them and
// the handlers read them. Names compare exactly (case-sensitive); a repeated
// option is kept and its first occurrence wins.
class CommandObjectBase {
public:
    static constexpr int kNoSuchOption = 35;

    CommandObjectBase() = default;
    // The command line as given holds the passwords typed into it.
    ~CommandObjectBase() { wipeString(commandLine_); }
    CommandObjectBase(const CommandObjectBase&) = delete;
    CommandObjectBase& operator=(const CommandObjectBase&) = delete;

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
    // The value of the first option named `name` put straight into `secret`,
    // with no other copy of it made; empty when there is none.
    void getSecretValue(const std::string& name, SecureBuffer& secret) const;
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
    // `argv` is the process's own: the secrets typed into it are blanked
    // there once they are read (blankSecretArguments).
    [[nodiscard]] int run(int argc, char* const* argv);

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
    // Overwrites, in `argv` (the arguments joinArguments last read), every
    // byte that gave the parsed options a secret: the value of a password
    // option other than "*", the word that stood after one and could not be
    // read as an option, and the password of a URL given with -l. The parsed
    // values stay as they are; every other byte of `argv` too. Done once:
    // what the parse noted is forgotten.
    void blankSecretArguments(char* const* argv, int argc);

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
    // A stretch of the joined command line: its first byte and its length.
    struct TextSpan {
        std::size_t offset = 0;
        std::size_t length = 0;
    };

    void registerHandlers();
    [[nodiscard]] CommandHandler* findHandler(const std::string& name, bool ignoreCase) const;
    [[nodiscard]] int runHandler(CommandHandler& handler);
    [[nodiscard]] bool tryLogPath(const std::string& directory);
    void reportParseError(const std::string& message, const std::string& detail);
    // Reads the value of the option whose name is token `index` of `text`
    // into `value`, and `where` its tokens stand (length 0 when no value was
    // taken). The index of the token after the option and its value.
    [[nodiscard]] int readOptionValue(const std::string& text, StringTokenizer& tokenizer,
                                      int index, int count, std::string& value, TextSpan& where);
    // Notes the secret in the value of option `name` (read from `where` in
    // the joined `text`) for blankSecretArguments.
    void noteSecretValue(const std::string& name, const std::string& value, const std::string& text,
                         TextSpan where);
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
    // Where each argument of the last command line joined (by its index in
    // argv) and each secret read from it stand in the joined text.
    std::vector<TextSpan> argumentSpans_;
    std::vector<TextSpan> secretSpans_;
};
