// What every local user sees of a running tavu in the process list
// (/proc/PID/cmdline, which ps shows): the command line without the
// passwords typed into it, from before the first prompt and the first
// network call on.
#include "FrontEndSupport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

std::string readCommandLine(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The arguments as /proc shows them: each one ends in a NUL, and a '~' in
// `arguments` stands for a blanked (NUL) byte.
std::string commandLineOf(const Lines& arguments)
{
    std::string text = std::string(TAVU_BINARY) + '\0';
    for (const std::string& argument : arguments) {
        text += argument + '\0';
    }
    std::replace(text.begin(), text.end(), '~', '\0');
    return text;
}

// NUL shown as '|', to read a difference.
std::string readable(std::string text)
{
    std::replace(text.begin(), text.end(), '\0', '|');
    return text;
}

TEST(ProcessListTest, PasswordsOnTheCommandLineAreBlankedBeforeTheFirstPrompt)
{
    const std::string zvmPrompt = "Password: ";
    const std::string baywardPrompt = "Please enter Bayward Password: ";
    const struct {
        const char* name;
        Lines arguments;
        std::string prompt; // where the program waits while its list is read
        std::string answer;
        int exitCode;
        Lines listed;  // '~': a blanked byte
        Lines secrets; // found nowhere in the list
    } cases[] = {
        {"the Bayward and backup passwords while the domain password is asked for",
         {"-a", "configbackup", "-zvp", "*", "-i", "127.0.0.1", "-u", "admin", "-p", "Sup3rSecret",
          "-zvu", "dom", "-cp", "Backup-Pass 4711"},
         zvmPrompt,
         "\n",
         1,
         {"-a", "configbackup", "-zvp", "*", "-i", "127.0.0.1", "-u", "admin", "-p", "~~~~~~~~~~~",
          "-zvu", "dom", "-cp", "~~~~~~~~~~~~~~~~"},
         {"Sup3rSecret", "Backup-Pass", "4711"}},
        {"the domain password, given twice, while the Bayward password is asked for",
         {"-a", "version", "-p", "*", "-i", "127.0.0.1", "-u", "admin", "-zvu", "dom", "-zvp",
          "Zvm$ecret", "-zvp", "Zvm$econd"},
         baywardPrompt,
         "\n",
         1,
         {"-a", "version", "-p", "*", "-i", "127.0.0.1", "-u", "admin", "-zvu", "dom", "-zvp",
          "~~~~~~~~~", "-zvp", "~~~~~~~~~"},
         {"Zvm$ecret", "Zvm$econd"}},
        {"the password of a package URL",
         {"-a", "packageinfo", "-p", "*", "-l", "ftp://pkguser:pkg-pass@127.0.30.4/zv.bin"},
         baywardPrompt,
         "abc\n",
         36,
         {"-a", "packageinfo", "-p", "*", "-l", "ftp://pkguser:~~~~~~~~@127.0.30.4/zv.bin"},
         {"pkg-pass"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        TavuLaunch launch;
        launch.arguments = c.arguments;
        launch.directory = scratch.path();
        launch.waitFor = c.prompt;
        launch.input = c.answer;
        std::string listed;
        launch.whileWaiting = [&listed](pid_t pid) { listed = readCommandLine(pid); };
        const TavuRun run = runTavu(launch);
        EXPECT_EQ(run.exitCode, c.exitCode);
        ASSERT_FALSE(listed.empty()) << "the program never waited at " << c.prompt;
        EXPECT_EQ(readable(listed), readable(commandLineOf(c.listed)));
        for (const std::string& secret : c.secrets) {
            EXPECT_EQ(listed.find(secret), std::string::npos) << secret;
        }
    }
}

} // namespace
