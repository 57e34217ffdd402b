// The "healthcheck" action.
#pragma once

#include "CommandHandler.h"

class HealthCheckHandler final : public CommandHandler {
public:
    HealthCheckHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;

    // The two warning lines of a module whose VLAN id differs from the
    // Bayward's, and an empty line.
    void warnVlanMismatch();

private:
    void printModule(const ModuleInfo& module, const DomainInfo& domain);
};
