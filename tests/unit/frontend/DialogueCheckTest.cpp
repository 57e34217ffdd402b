#include "CommandObject.h"
#include "MemoryConsole.h"

#include <gtest/gtest.h>

namespace {

struct AnswerCase {
    const char* kind;
    const char* answer;
    int result;
    bool added;
};

TEST(DialogueCheckTest, AnswersAreCheckedAndOnlyAcceptedNonEmptyOnesAdded)
{
    const AnswerCase cases[] = {
        {"force", "", 0, false},
        {"force", "version", 0, true},
        {"force", "version,health", 0, true},
        {"force", "Version", 1, false},
        {"force", "version,health,version", 1, false},
        {"force", "bogus", 1, false},
        {"order", "", 0, false},
        {"order", "Serial", 0, true},
        {"order", "odd-even", 0, true},
        {"order", "MANUAL", 0, true},
        {"order", "random", 1, false},
        {"wait", "", 0, false},
        {"wait", "0", 0, true},
        {"wait", "60", 0, true},
        {"wait", "61", 1, false},
        {"wait", "x", 1, false},
        {"wait", "-1", 1, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " '" + c.answer + "'");
        MemoryConsole console;
        CommandObject command(console.stream());
        int result = 0;
        std::string option;
        if (std::string(c.kind) == "force") {
            result = command.validateForceList(c.answer);
            option = "f";
        } else if (std::string(c.kind) == "order") {
            result = command.validateActivationOrder("oe", c.answer);
            option = "oe";
        } else {
            result = command.validateWaitTime("we", c.answer);
            option = "we";
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(command.hasOption(option), c.added);
        if (c.added) {
            EXPECT_EQ(command.getOptionValue(option), c.answer) << "stored as typed";
        }
    }
}

} // namespace
