// The "supportdump" action.
#pragma once

#include "CommandHandler.h"

// Declares the handler that sets up the dump options and runs the download.
class SupportDumpHandler final : public CommandHandler {
public:
    SupportDumpHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
