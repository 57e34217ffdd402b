/*
 * Follows a command line from the argument array to the action and the ordered option list.
 * joinArguments turns the arguments into one text and parses it, while parseCommandLine starts
 * from a text directly; both fill the CommandObject that the tests then query. Errors go to a
 * MemoryConsole, and a failed join adds a usage text. The last tests pin the rules for looking up
 * and replacing options and the order of the handlers.
 */
#include "CommandHandler.h"
#include "CommandObject.h"
#include "MemoryConsole.h"
#include "OptionList.h"

#include <gtest/gtest.h>

namespace {

// The texts end in a blank, as do the command lines that joinArguments builds. On failure, options
// holds what was accepted before the bad token: for "-a update x1 " that is still the pair a and
// update.
struct ParseCase {
    const char* name;
    std::string text;
    int result;
    const char* action;
    Options options;
    const char* errors; // console output
};

TEST(CommandLineParserTest, TokensBecomeTheActionAndTheOrderedOptions)
{
    // Result 0 does not prove that an action was found: "-a bogus " gives 0, an empty action and
    // an error on the console. The action is kept in lower case while the option keeps its
    // spelling, so "-a UpDate" gives the action update and the value UpDate. In the row with the
    // unclosed quote, the value runs to the end of the text without its final blank, and the -q
    // and -i inside it do not become options.
    const ParseCase cases[] = {
        {"bare first action word", "update -i x ", 0, "update", {{"a", "update"}, {"i", "x"}}, ""},
        {"bare word in other case is no action",
         "Update -i x ",
         36,
         "",
         {},
         "ERROR: Invalid option format : Update\nERROR: Invalid command action specified\n"},
        {"-a value is lower-cased",
         "-a UpDate -i x ",
         0,
         "update",
         {{"a", "UpDate"}, {"i", "x"}},
         ""},
        {"option without value before the next option",
         "-a version -q -i x ",
         0,
         "version",
         {{"a", "version"}, {"q", ""}, {"i", "x"}},
         ""},
        {"a negative number is read as the next option",
         "-a update -we -5 ",
         0,
         "update",
         {{"a", "update"}, {"we", ""}, {"5", ""}},
         ""},
        {"quoted value keeps its blanks",
         "-a packageinfo -l \"/tmp/my  pkg.bin\" ",
         0,
         "packageinfo",
         {{"a", "packageinfo"}, {"l", "/tmp/my  pkg.bin"}},
         ""},
        {"an unclosed quote takes the rest",
         "-a update -p ab\"c -q -i x ",
         0,
         "update",
         {{"a", "update"}, {"p", "ab\"c -q -i x"}},
         ""},
        {"repeated options are kept in order",
         "-a version -u one -u two ",
         0,
         "version",
         {{"a", "version"}, {"u", "one"}, {"u", "two"}},
         ""},
        {"the last -a sets the action",
         "-a version -a update ",
         0,
         "update",
         {{"a", "version"}, {"a", "update"}},
         ""},
        {"action outside the list",
         "-a bogus ",
         0,
         "",
         {{"a", "bogus"}},
         "ERROR: Invalid command action specified\n"},
        {"accepted word without a handler",
         "-a powercontrol ",
         0,
         "powercontrol",
         {{"a", "powercontrol"}},
         ""},
        {"bare word after the first token",
         "-a update x1 ",
         36,
         "update",
         {{"a", "update"}},
         "ERROR: Invalid option format : x1\n"},
        {"single-character token",
         "-a update - ",
         36,
         "update",
         {{"a", "update"}},
         "ERROR: Invalid option format : -\n"},
        {"nothing at all", "   ", 36, "", {}, "ERROR: Invalid command action specified\n"},
        {"the rest of an unquoted password is not shown",
         "-a version -p my pass ",
         36,
         "version",
         {{"a", "version"}, {"p", "my"}},
         "ERROR: Invalid option format : ********\n"},
        {"nor a one-letter rest",
         "-a version -zvp my p ",
         36,
         "version",
         {{"a", "version"}, {"zvp", "my"}},
         "ERROR: Invalid option format : ********\n"},
        {"a stray word after another option is shown",
         "-a version -u my name ",
         36,
         "version",
         {{"a", "version"}, {"u", "my"}},
         "ERROR: Invalid option format : name\n"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConsole console;
        CommandObject command(console.stream());
        EXPECT_EQ(command.parseCommandLine(c.text), c.result);
        EXPECT_EQ(command.getAction(), c.action);
        // Compares names, values and order, so a repeated option that was merged or moved would
        // show up here.
        EXPECT_EQ(optionsOf(command), c.options);
        EXPECT_EQ(console.text(), c.errors);
    }
}

// The program name is left out, and every argument is followed by one blank. An argument
// containing a blank gets quotes so that the parser reads it as one value again. A comma at the
// end of one argument or the start of the next joins the two: "version," and "health" become
// version,health.
TEST(CommandLineParserTest, JoinedArgumentsQuoteBlanksAndGlueCommaLists)
{
    struct JoinCase {
        const char* name;
        std::vector<const char*> argv;
        const char* commandLine;
        Options options;
    };
    const JoinCase cases[] = {
        {"argument with a blank is quoted",
         {"tavu", "-a", "packageinfo", "-l", "my pkg.bin"},
         "-a packageinfo -l \"my pkg.bin\" ",
         {{"a", "packageinfo"}, {"l", "my pkg.bin"}}},
        {"trailing comma glues the next words",
         {"tavu", "-a", "update", "-f", "version,", "health", "-q"},
         "-a update -f version,health -q ",
         {{"a", "update"}, {"f", "version,health"}, {"q", ""}}},
        {"leading comma glues too",
         {"tavu", "-a", "update", "-f", "version", ",health"},
         "-a update -f version,health ",
         {{"a", "update"}, {"f", "version,health"}}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryConsole console;
        CommandObject command(console.stream());
        // joinArguments also parses its result, which is why the options can be compared without a
        // further call.
        ASSERT_EQ(command.joinArguments(c.argv.data(), static_cast<int>(c.argv.size())), 0);
        EXPECT_EQ(command.getCommandLine(), c.commandLine);
        EXPECT_EQ(optionsOf(command), c.options);
    }
}

// Which usage appears depends on how far the parse got. In the first block discover is already
// known when the stray x fails, so just its own usage is shown; in the second no action was found
// and the general table appears.
TEST(CommandLineParserTest, AFailedParsePrintsTheActionUsageOrElseTheGeneralUsage)
{
    {
        MemoryConsole console;
        CommandObject command(console.stream());
        const char* argv[] = {"tavu", "-a", "discover", "x"};
        EXPECT_EQ(command.joinArguments(argv, 4), 36);
        EXPECT_NE(console.text().find(" tavu -a discover -s <START IP> -e <END IP> \n"),
                  std::string::npos);
        // The heading of the general table must be absent, or both usages would have been printed.
        EXPECT_EQ(console.text().find("Action        Description"), std::string::npos);
    }
    {
        MemoryConsole console;
        CommandObject command(console.stream());
        const char* argv[] = {"tavu", "x"};
        EXPECT_EQ(command.joinArguments(argv, 2), 36);
        EXPECT_NE(console.text().find("Action        Description"), std::string::npos);
    }
}

// The first of two equal names answers a lookup, although the parser keeps both.
TEST(CommandOptionListTest, FirstOccurrenceWinsAndMissingOptionsAnswer35)
{
    MemoryConsole console;
    CommandObject command(console.stream());
    command.addOption(CommandOption("u", "first"));
    command.addOption(CommandOption("q", ""));
    command.addOption(CommandOption("u", "second"));
    EXPECT_EQ(command.getOptionValue("u"), "first");
    // An option without a value is present and has an empty value, so hasOption is needed to tell
    // it from a missing one.
    EXPECT_TRUE(command.hasOption("q"));
    EXPECT_EQ(command.getOptionValue("q"), "");
    EXPECT_FALSE(command.hasOption("U"));
    EXPECT_EQ(command.replaceOption(CommandOption("u", "third")), 0);
    // The first u was changed where it stood, and the later u kept its value.
    EXPECT_EQ(optionsOf(command), (Options{{"u", "third"}, {"q", ""}, {"u", "second"}}));
    EXPECT_EQ(command.replaceOption(CommandOption("x", "y")), 35);
    CommandOption option;
    // Three options occupy indexes 0 to 2, so 3 is one past the end. This also shows that the
    // failed replacement of x did not append anything.
    EXPECT_EQ(command.getOptionAt(3, option), 35);
    EXPECT_EQ(command.findOption("x", option), 35);
    EXPECT_EQ(command.findOption("q", option), 0);
    EXPECT_EQ(option.getName(), "q");
}

TEST(CommandObjectTest, HandlersAreRegisteredInTheFixedOrder)
{
    MemoryConsole console;
    CommandObject command(console.stream());
    std::vector<std::string> names;
    for (const auto& handler : command.handlers()) {
        names.push_back(handler->getName());
    }
    // The comparison includes the order, so a new handler has to be entered here at its place. The
    // word powercontrol, accepted as an action in the parser cases, has no entry.
    EXPECT_EQ(names, (std::vector<std::string>{"update", "discover", "collect", "configbackup",
                                               "healthcheck", "help", "packageinfo", "report",
                                               "resetzvm", "supportdump", "version"}));
}

} // namespace
