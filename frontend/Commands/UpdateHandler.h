// The "update" action.
#pragma once

#include "CommandHandler.h"
#include "LineInput.h"

#include <string>
#include <vector>

class UpdateHandler final : public CommandHandler {
public:
    UpdateHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;

    // The operator's last word before an update starts: asks until an
    // answer is typed; only "yes" (any case) goes on. The end of the input
    // means "no", so an update never starts, or waits, unattended. Prints the
    // cancel line when the answer is not "yes".
    [[nodiscard]] static bool confirmUpdate(ConsoleWriter& console, KeySource& keys);

    // The force bit of one word of -f: 1 "version", 32 "health" (any case),
    // else 0.
    [[nodiscard]] static int parseForceOptions(const std::string& word);

private:
    // The steps after the login: package, update information, the report
    // tables and the operator's confirmation, then the engine's start.
    [[nodiscard]] int prepareAndConfirm(CommandObject& command, const std::string& packagePath,
                                        std::vector<ModuleInfo>& modules);
    [[nodiscard]] int reportAndConfirm(CommandObject& command, const std::string& packagePath,
                                       std::vector<ModuleInfo>& modules, int forceFlags);
    // False, after the unsupported table, when a module's decision is 3.
    [[nodiscard]] bool checkModulesReady(const std::vector<ModuleInfo>& modules);
};
