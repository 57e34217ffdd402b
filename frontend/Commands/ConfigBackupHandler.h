// The "configbackup" action.
#pragma once

#include "CommandHandler.h"

// Declares the handler that supplies this action's usage text and its run.
class ConfigBackupHandler final : public CommandHandler {
public:
    ConfigBackupHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
