// The base of every action: its name and description, the options it
// accepts, the library interface it reaches the library through, and the
// common checking step that runs before the action.
#pragma once

#include "CommandOption.h"
#include "CommandOptionSpec.h"
#include "ConsoleWriter.h"
#include "Operations/TavuOperations.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CommandObject;

class CommandHandler {
public:
    // The answer of an action that the library cannot perform yet.
    static constexpr int kNotImplemented = 28;

    CommandHandler() = default;
    virtual ~CommandHandler() = default;
    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;

    // The action's usage text; the base has none.
    virtual void printUsage() {}
    // Checks the options: required ones present, "*" passwords asked for,
    // every value accepted by its spec. 0, 1 (an empty "*" answer) or 36.
    [[nodiscard]] virtual int prepare(CommandObject& command);
    // Performs the action; the result is the process exit code.
    [[nodiscard]] virtual int execute(CommandObject& command);

    [[nodiscard]] const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    [[nodiscard]] const std::string& getDescription() const { return description_; }
    void setDescription(const std::string& description) { description_ = description; }
    [[nodiscard]] const std::string& getValidationMessage() const { return validationMessage_; }
    void setValidationMessage(const std::string& message) { validationMessage_ = message; }
    [[nodiscard]] const std::string& getStartDirectory() const { return startDirectory_; }
    void setStartDirectory(const std::string& directory) { startDirectory_ = directory; }
    void setConsole(ConsoleWriter* console) { console_ = console; }
    [[nodiscard]] const std::vector<std::unique_ptr<CommandOptionSpec>>& optionSpecs() const
    {
        return optionSpecs_;
    }

    // True when at least one required option is missing; each missing one is
    // reported.
    [[nodiscard]] bool checkRequiredOptions(const CommandObject& command);
    // True when the action declares the option and accepts the value.
    [[nodiscard]] bool validateOption(const std::string& name, const std::string& value);

protected:
    void addStringOption(const std::string& name, const std::string& description, bool required,
                         std::uint32_t minLength, std::uint32_t maxLength,
                         const std::string& allowedCharacters);
    void addValuemapOption(const std::string& name, const std::string& description, bool required,
                           const std::string& allowedWords);
    void addNumberOption(const std::string& name, const std::string& description, bool required,
                         std::int32_t minimum, std::int32_t maximum);
    void addFlagOption(const std::string& name, const std::string& description, bool required);
    // -a, -i, -u, -p, -zvu, -zvp: the options of every action that talks to
    // an enclosure. Call after setName: -a accepts only the handler's name.
    void addCommonOptions();

    // Starts the library for this action (work directory, library log), with
    // the update engine installed (EngineInstall.h). 0, or the start-up's
    // result code after its error line.
    [[nodiscard]] int startLibrary();
    // Shows a failing library result as one error line with its text and
    // hands the code back unchanged; 0 shows nothing.
    [[nodiscard]] int reportResult(int code);

    // Logs in to the enclosure's Bayward with -i, -u and -p, reads the domain
    // information and, in a domain, logs in to its manager with -zvu and -zvp,
    // asking for both when neither was given. 0 or the failing step's code;
    // prints only the prompts and "Invalid input".
    [[nodiscard]] int connectTarget(CommandObject& command);
    // Whether the enclosure is in a Zevrin domain, from the domain
    // information without force flags; `present` is set only on success.
    // The domain information's result code.
    [[nodiscard]] int isDomainPresent(bool& present);
    // Checks the -cp password against the connected domain's needs (its
    // copy is checked; the caller keeps `password` for the save). 0, or the
    // check's code after its error line.
    [[nodiscard]] int checkPasswordOption(const SecureBuffer& password);
    // The progress line "PHASE [Step S of N : DETAIL]", printed without a line
    // end so that the next output replaces it; the same line is not repeated.
    void showProgress(int step, int steps, const std::string& phase, const std::string& detail);
    // The local package file for -l: a URL is downloaded to
    // "localFirmwarePackageFile" first; a path is taken from the start
    // directory. Empty after an error line when the package cannot be had,
    // with `failure` the download's code or 22 for a missing file.
    [[nodiscard]] std::string resolvePackagePath(const std::string& location, int& failure);
    // "Enclosure" (0), "Rack" (1) or "Chassis": the first column's title.
    [[nodiscard]] static std::string enclosureKindTitle(int chassisKind);

    // The tables of an update's outcome, from the status's modules (the
    // table is cleared first): present modules whose update succeeded, with
    // the firmware they run now; modules not absent whose update failed, and
    // modules not attempted, each with its status text. A chassis kind other
    // than enclosure or rack shows "Unknown chassis type" and leaves the
    // table without rows.
    void buildUpdatedTable(const std::vector<ModuleInfo>& modules, TableFormatter& table);
    void buildFailedTable(const std::vector<ModuleInfo>& modules, TableFormatter& table);
    void buildNotAttemptedTable(const std::vector<ModuleInfo>& modules, TableFormatter& table);
    // The health report that stops an update: the domain's own problems
    // (entries with index -1) as lines, then the modules' problems as a
    // table. Each prints nothing when it has nothing to show.
    void printDomainHealthProblems(const std::vector<HealthEntry>& entries);
    void printUnhealthyModules(const std::vector<ModuleInfo>& modules,
                               const std::vector<HealthEntry>& entries);

    [[nodiscard]] ConsoleWriter& console() { return *console_; }
    [[nodiscard]] TavuInterface& iface() { return iface_; }
    // The operations beyond the interface's slots.
    [[nodiscard]] TavuOperations& operations() { return iface_; }

private:
    [[nodiscard]] bool resultLayout(const std::vector<ModuleInfo>& modules, TableFormatter& table,
                                    const char* last);
    void buildResultTable(const std::vector<ModuleInfo>& modules, TableFormatter& table,
                          const char* last, bool (*wanted)(const ModuleInfo&),
                          std::string (*cell)(const ModuleInfo&));
    [[nodiscard]] int promptPassword(CommandObject& command, CommandOption& option);

    // Declared first so that it is destroyed last: the specs go before the
    // library is ended.
    TavuOperations iface_;
    ConsoleWriter* console_ = nullptr;
    std::string name_;
    std::string description_;
    std::string validationMessage_;
    std::string startDirectory_;
    std::string lastProgressLine_;
    std::vector<std::unique_ptr<CommandOptionSpec>> optionSpecs_;
};
