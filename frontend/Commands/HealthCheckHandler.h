// The "healthcheck" action.
#pragma once

#include "CommandHandler.h"

class HealthCheckHandler final : public CommandHandler {
public:
    HealthCheckHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
