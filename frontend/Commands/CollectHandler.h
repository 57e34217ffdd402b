// The "collect" action.
#pragma once

#include "CommandHandler.h"

// Connects to a target and collects its diagnostics, including a Bayward's domain.
class CollectHandler final : public CommandHandler {
public:
    CollectHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
