/*
 * Covers how a command handler validates its options and prints its usage. The handlers come from
 * a CommandObject, which owns them together with the options and the console writer, and
 * MemoryConsole keeps the output for comparison. Most rows add options directly, call prepare and
 * compare both the result code and the exact text. Rejected passwords get extra checks, since
 * their values must not appear in any message.
 */
#include "CommandHandler.h"

#include "CommandObject.h"
#include "MemoryConsole.h"

#include <gtest/gtest.h>

namespace {

// Returns a pointer that command still owns, so it must not outlive command. The name is compared
// with its case, and a name without a handler gives null.
CommandHandler* handlerNamed(CommandObject& command, const std::string& name)
{
    for (const auto& handler : command.handlers()) {
        if (handler->getName() == name) {
            return handler.get();
        }
    }
    return nullptr;
}

struct PrepareCase {
    const char* name;
    const char* action;
    std::vector<std::pair<std::string, std::string>> options;
    int result;
    // Null means that the full text is not compared; the row is then covered by the separate
    // checks at the end of the loop.
    const char* shown;
};

TEST(CommandHandlerTest, PrepareChecksRequiredOptionsThenEveryValueInOrder)
{
    // Missing options are all reported in one pass: without -i and -p two errors appear. Values
    // are checked afterwards in the order given and stop at the first rejection, so in the update
    // row the value h for -i is reported and the equally invalid x{ for -p is not.
    const PrepareCase cases[] = {
        {"all common options valid",
         "version",
         {{"a", "version"}, {"i", "127.0.0.1"}, {"u", "admin"}, {"p", "secret"}},
         0,
         ""},
        {"every missing required option is reported",
         "version",
         {{"a", "version"}, {"u", "admin"}},
         36,
         "ERROR: Missing required option: -i\nERROR: Missing required option: -p\n"},
        {"-a must name the handler itself",
         "version",
         {{"a", "update"}, {"i", "127.0.0.1"}, {"u", "admin"}, {"p", "secret"}},
         36,
         "ERROR: The specified option is not valid: -a update\n"},
        {"an undeclared option is not valid",
         "packageinfo",
         {{"a", "packageinfo"}, {"l", "/tmp/pkg.bin"}, {"i", "127.0.0.1"}},
         36,
         "ERROR: The specified option is not valid: -i 127.0.0.1\n"},
        {"the reason follows a rejected text value",
         "discover",
         {{"a", "discover"}, {"s", "1"}, {"e", "127.0.0.9"}},
         36,
         "ERROR: The specified option is not valid: -s 1\n"
         "The option value is too short. The minimum length allowed is: 3\n"},
        {"checks stop at the first rejected option",
         "update",
         {{"a", "update"}, {"i", "h"}, {"u", "admin"}, {"p", "x{"}, {"l", "pkg"}},
         36,
         "ERROR: The specified option is not valid: -i h\n"
         "The option value is too short. The minimum length allowed is: 3\n"},
        {"a rejected password is never shown",
         "version",
         {{"a", "version"}, {"i", "127.0.0.1"}, {"u", "admin"}, {"p", "top{secret"}},
         36,
         "ERROR: The specified option is not valid: -p ********\n"
         "The option value contains invalid characters. The following characters are\n"
         "allowed: abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.\n"
         "!\"#$%&'()*+,-./:;<=>?@[\\]^_`~\n"},
        {"nor a rejected domain password",
         "version",
         {{"a", "version"}, {"i", "127.0.0.1"}, {"u", "admin"}, {"p", "secret"}, {"zvp", "zv"}},
         36,
         "ERROR: The specified option is not valid: -zvp ********\n"
         "The option value is too short. The minimum length allowed is: 3\n"},
        {"nor a password under an undeclared name",
         "version",
         {{"a", "version"},
          {"i", "127.0.0.1"},
          {"u", "admin"},
          {"p", "secret"},
          {"ZVP", "top{secret"}},
         36,
         "ERROR: The specified option is not valid: -ZVP ********\n"},
        {"nor a rejected backup password",
         "update",
         {{"a", "update"},
          {"i", "127.0.0.1"},
          {"u", "admin"},
          {"p", "secret"},
          {"l", "pkg"},
          {"cp", "a|b"}},
         36,
         nullptr},
        {"update's own options",
         "update",
         {{"a", "update"},
          {"i", "127.0.0.1"},
          {"u", "admin"},
          {"p", "secret"},
          {"l", "/tmp/x.bin"},
          {"f", "version,health"},
          {"q", ""},
          {"oe", "serial"},
          {"we", "60"},
          {"s", "2000"}},
         0,
         ""},
        {"a dialogue order typed in capitals is refused by the word list",
         "update",
         {{"a", "update"},
          {"i", "127.0.0.1"},
          {"u", "admin"},
          {"p", "secret"},
          {"l", "/tmp/x.bin"},
          {"oe", "Serial"}},
         36,
         "ERROR: The specified option is not valid: -oe Serial\n"},
    };
    for (const PrepareCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConsole console;
        CommandObject command(console.stream());
        // Options are added without going through the parser, so each name and value reaches
        // prepare exactly as written, including the undeclared ZVP in capitals.
        for (const auto& [name, value] : c.options) {
            command.addOption(CommandOption(name, value));
        }
        CommandHandler* handler = handlerNamed(command, c.action);
        // Has to be an ASSERT, because the lines below use the pointer and a null one would end
        // the whole test program.
        ASSERT_NE(handler, nullptr);
        // Set before prepare, because the handler writes its errors through this writer, which
        // shares the console with command.
        handler->setConsole(&command.writer());
        EXPECT_EQ(handler->prepare(command), c.result);
        const std::string shown = console.text();
        if (c.shown != nullptr) {
            EXPECT_EQ(shown, c.shown);
        }
        // Runs for every row, including the one whose text is not compared, so neither value can
        // slip through unnoticed.
        for (const char* secret : {"top{secret", "a|b"}) {
            EXPECT_EQ(shown.find(secret), std::string::npos) << "a password reached the console";
        }
        // Picks out the row with -cp by the word "backup" in its name. Its shown is null, so this
        // is the check that the mask is printed; a new name for that row has to keep the word.
        if (c.result == 36 && std::string(c.name).find("backup") != std::string::npos) {
            EXPECT_NE(shown.find("-cp ********"), std::string::npos);
        }
    }
}

// Bare overrides nothing and so shows the defaults of the base class: printUsage writes nothing,
// and execute answers 28.
TEST(CommandHandlerTest, BaseHandlerHasNoUsageAndAnswersNotImplemented)
{
    class Bare final : public CommandHandler {};
    MemoryConsole console;
    CommandObject command(console.stream());
    Bare bare;
    bare.setConsole(&command.writer());
    bare.printUsage();
    EXPECT_EQ(bare.execute(command), 28);
    EXPECT_EQ(console.text(), "");
}

TEST(CommandHandlerTest, EveryActionButHelpPrintsItsUsage)
{
    MemoryConsole console;
    CommandObject command(console.stream());
    for (const auto& handler : command.handlers()) {
        SCOPED_TRACE(handler->getName());
        // The console collects the output of all handlers, so the length before the call marks
        // where this handler's usage begins.
        const std::size_t before = console.text().size();
        EXPECT_EQ(command.printActionUsage(handler->getName()), 1);
        const std::string usage = console.text().substr(before);
        if (handler->getName() == "help") {
            EXPECT_EQ(usage, "");
        } else {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // a prefix. The blank after the name keeps a longer action name from matching.
            EXPECT_EQ(usage.rfind("\n Usage:\n tavu -a " + handler->getName() + " ", 0), 0u)
                << usage;
        }
    }
    const std::size_t before = console.text().size();
    // Capitals are accepted here: COLLECT prints the usage of collect. An unknown name prints an
    // error instead.
    EXPECT_EQ(command.printActionUsage("COLLECT"), 1);
    EXPECT_NE(console.text().find(" tavu -a collect -i <IP>", before), std::string::npos);
    command.printActionUsage("nothing");
    EXPECT_NE(console.text().find("ERROR: Invalid command action specified\n", before),
              std::string::npos);
}

} // namespace
