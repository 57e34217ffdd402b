// The passwords typed on the command line are blanked in the argument
// strings the program was started with, byte for byte where they stood,
// and nothing else is: the parsed values stay, and so do all other bytes.
#include "CommandObject.h"
#include "MemoryConsole.h"
#include "OptionList.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// An argument as the process list shows it: every byte up to the original
// length, a blanked (NUL) byte written as '~'.
std::string shown(const std::string& argument)
{
    std::string text = argument;
    std::replace(text.begin(), text.end(), '\0', '~');
    return text;
}

struct BlankCase {
    const char* name;
    std::vector<std::string> arguments; // without the program name
    int result;
    std::vector<std::string> after; // '~' for a blanked byte
    Options secrets;                // parsed values of the secret options
};

TEST(SecretArgumentsTest, PasswordsAreBlankedWhereTheyStoodAndNothingElse)
{
    const std::vector<std::string> login = {"-a", "version", "-i", "127.0.0.1", "-u", "admin"};
    const auto with = [&login](std::vector<std::string> rest) {
        std::vector<std::string> all = login;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const BlankCase cases[] = {
        {"the three password options",
         with({"-p", "Sup3rSecret", "-zvu", "dom", "-zvp", "Zvm$ecret", "-cp", "Backup-Pass"}),
         0,
         with({"-p", "~~~~~~~~~~~", "-zvu", "dom", "-zvp", "~~~~~~~~~", "-cp", "~~~~~~~~~~~"}),
         {{"p", "Sup3rSecret"}, {"zvp", "Zvm$ecret"}, {"cp", "Backup-Pass"}}},
        {"a repeated option, both values",
         with({"-p", "first", "-p", "second"}),
         0,
         with({"-p", "~~~~~", "-p", "~~~~~~"}),
         {{"p", "first"}}},
        {"a star asks: nothing to blank",
         with({"-p", "*", "-zvp", "*"}),
         0,
         with({"-p", "*", "-zvp", "*"}),
         {{"p", "*"}, {"zvp", "*"}}},
        {"a value with blanks",
         with({"-p", "two  words", "-q"}),
         0,
         with({"-p", "~~~~~~~~~~", "-q"}),
         {{"p", "two  words"}}},
        {"words glued at a comma",
         with({"-cp", "abc,", "def", "-q"}),
         0,
         with({"-cp", "~~~~", "~~~", "-q"}),
         {{"cp", "abc,def"}}},
        // An unclosed quote takes in the rest of the line as the value.
        {"a value with one double quote",
         with({"-p", "ab\"cd", "-q", "x"}),
         0,
         with({"-p", "~~~~~", "~~", "~"}),
         {{"p", "ab\"cd -q x"}}},
        {"another letter case",
         with({"-P", "Upper-Secret"}),
         0,
         with({"-P", "~~~~~~~~~~~~"}),
         {{"P", "Upper-Secret"}}},
        {"the rest of a password typed with a blank",
         with({"-p", "my", "secret", "-q"}),
         36,
         with({"-p", "~~", "~~~~~~", "-q"}),
         {{"p", "my"}}},
        {"an option after the name is no value",
         with({"-p", "-zvp", "Zvm$ecret"}),
         0,
         with({"-p", "-zvp", "~~~~~~~~~"}),
         {{"p", ""}, {"zvp", "Zvm$ecret"}}},
        {"the password of a package URL",
         {"-a", "packageinfo", "-l", "ftp://pkguser:pkg-pass@127.0.30.4/zv.bin"},
         0,
         {"-a", "packageinfo", "-l", "ftp://pkguser:~~~~~~~~@127.0.30.4/zv.bin"},
         {{"l", "ftp://pkguser:pkg-pass@127.0.30.4/zv.bin"}}},
        {"a package URL without a password",
         {"-a", "packageinfo", "-l", "ftp://pkguser@127.0.30.4/zv.bin"},
         0,
         {"-a", "packageinfo", "-l", "ftp://pkguser@127.0.30.4/zv.bin"},
         {{"l", "ftp://pkguser@127.0.30.4/zv.bin"}}},
        {"no password given",
         {"update", "-l", "/tmp/pkg:1@2.bin", "-u", "p", "-i", "cp"},
         0,
         {"update", "-l", "/tmp/pkg:1@2.bin", "-u", "p", "-i", "cp"},
         {{"l", "/tmp/pkg:1@2.bin"}}},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        std::string program = "tavu";
        std::vector<char*> argv = {program.data()};
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        const int argc = static_cast<int>(argv.size());
        MemoryConsole console;
        CommandObject command(console.stream());
        ASSERT_EQ(command.joinArguments(argv.data(), argc), c.result);
        const Options parsed = optionsOf(command);

        command.blankSecretArguments(argv.data(), argc);
        std::vector<std::string> after;
        for (const std::string& argument : arguments) {
            after.push_back(shown(argument));
        }
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(program, "tavu");
        EXPECT_EQ(optionsOf(command), parsed);
        for (const auto& [name, value] : c.secrets) {
            EXPECT_EQ(command.getOptionValue(name), value) << name;
        }
    }
}

} // namespace
