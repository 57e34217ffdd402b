// The "help" action: listed in the general usage. run() answers "help"
// itself, so this handler's prepare and execute are never reached there.
#pragma once

#include "CommandHandler.h"

class HelpHandler final : public CommandHandler {
public:
    HelpHandler()
    {
        setName("help");
        setDescription("Display TAVU command help");
    }
    [[nodiscard]] int prepare(CommandObject& /*command*/) override { return 0; }
    [[nodiscard]] int execute(CommandObject& /*command*/) override { return 1; }
};
