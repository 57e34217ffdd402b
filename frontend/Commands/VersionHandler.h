// The "version" action.
#pragma once

#include "CommandHandler.h"

// Plugs into CommandHandler by overriding its usage text and its execution.
class VersionHandler final : public CommandHandler {
public:
    VersionHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
