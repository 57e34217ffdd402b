// The "update" action.
#pragma once

#include "CommandHandler.h"

class UpdateHandler final : public CommandHandler {
public:
    UpdateHandler();
    void printUsage() override;
};
