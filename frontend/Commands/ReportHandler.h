// The "report" action.
#pragma once

#include "CommandHandler.h"

#include <vector>

class ReportHandler final : public CommandHandler {
public:
    ReportHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;

private:
    // The available and not-available tables and the domain warning for 143;
    // 0, or `decided` for a chassis kind it cannot show.
    [[nodiscard]] int printReport(const std::vector<ModuleInfo>& modules, int decided);
};
