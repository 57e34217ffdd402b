// The "report" action.
#pragma once

#include "CommandHandler.h"

class ReportHandler final : public CommandHandler {
public:
    ReportHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;
};
