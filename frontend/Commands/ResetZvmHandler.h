// The "resetzvm" action.
#pragma once

#include "CommandHandler.h"

// Declares the handler that logs in and requests the reset.
class ResetZvmHandler final : public CommandHandler {
public:
    ResetZvmHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
