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

    // The order index of -oe or -of (`option` "oe" or "of"): "Odd-Even" 0,
    // "Parallel" 1, "Serial" 2, "Manual" 3 in any letter case. 0 when a
    // word was recognised and stored; 1 with `index` unchanged otherwise.
    [[nodiscard]] static int parseActivationOrder(int& index, const CommandObject& command,
                                                  const std::string& option);
    // 210 when a module blocks the update (blocking level 1), else 0.
    [[nodiscard]] static int checkBlockingModules(const std::vector<ModuleInfo>& modules);
    // Sets `missing` when ZV-FC2 modules are present and the bay paired with
    // the primary Ethernet module holds no powered module.
    static void checkBackupModule(const std::vector<ModuleInfo>& modules, bool& missing);

private:
    // The steps after the login: package, update information, health, the
    // report tables and the operator's confirmation, then the run itself.
    [[nodiscard]] int prepareAndConfirm(CommandObject& command, const std::string& packagePath,
                                        std::vector<ModuleInfo>& modules, UpdateOptions& options);
    // 0 when the update may go on (healthy, or forced), else the result.
    [[nodiscard]] int checkHealth(const std::vector<ModuleInfo>& modules, int forceFlags,
                                  bool& stop);
    [[nodiscard]] int reportAndConfirm(CommandObject& command, const std::string& packagePath,
                                       std::vector<ModuleInfo>& modules, UpdateOptions& options);
    // Starts the run, follows it to its end and shows its outcome; the
    // action's result.
    [[nodiscard]] int runUpdate(const std::vector<std::string>& ids, const std::string& packagePath,
                                const UpdateOptions& options, bool levelTwoLeftOut);
    [[nodiscard]] int followUpdate(UpdateStatus& status);
    [[nodiscard]] int showResults(const UpdateStatus& status, const std::vector<std::string>& ids);
    // False, after the unsupported table, when a module's decision is 3.
    [[nodiscard]] bool checkModulesReady(const std::vector<ModuleInfo>& modules);
};
