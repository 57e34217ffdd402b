// The "packageinfo" action.
#pragma once

#include "CommandHandler.h"

class PackageInfoHandler final : public CommandHandler {
public:
    PackageInfoHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;

private:
    // The package's details as the action shows them.
    void printDetails(const FirmwarePackageInfo& info, bool signatureValid);
};
