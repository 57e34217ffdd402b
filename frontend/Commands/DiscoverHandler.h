// The "discover" action.
#pragma once

#include "CommandHandler.h"

// Declares the handler that sets up this action's options and runs the search.
class DiscoverHandler final : public CommandHandler {
public:
    DiscoverHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
