// The "update" action.
#pragma once

#include "CommandHandler.h"
#include "LineInput.h"

class UpdateHandler final : public CommandHandler {
public:
    UpdateHandler();
    void printUsage() override;
    [[nodiscard]] int execute(CommandObject& command) override;

    // The operator's last word before an update starts: asks until an
    // answer is typed; only "yes" (any case) goes on. The end of the input
    // means "no", so an update never starts, or waits, unattended. Prints the
    // cancel line when the answer is not "yes".
    [[nodiscard]] static bool confirmUpdate(ConsoleWriter& console, KeySource& keys);

    // The force bit of one word of -f: 1 "version", 32 "health" (any case),
    // else 0.
    [[nodiscard]] static int parseForceOptions(const std::string& word);
};
