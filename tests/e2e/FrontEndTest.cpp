// The tavu binary as an operator meets it: exact screens, exit codes, the
// front-end log and the dialogue, with stdin from a pipe.
#include "TavuProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

namespace {

using Lines = std::vector<std::string>;

class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavu-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

constexpr std::size_t kBannerLines = 9;

Lines golden(const std::string& name)
{
    const Lines lines = fileLines(std::string(TAVU_GOLDEN_DIR) + "/" + name + ".txt");
    EXPECT_FALSE(lines.empty()) << "golden file " << name << " is missing";
    return lines;
}

Lines concat(Lines first, const Lines& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Checks the banner and returns what follows it.
Lines afterBanner(const Lines& screen)
{
    const std::string dashes(79, '-');
    EXPECT_GE(screen.size(), kBannerLines);
    if (screen.size() < kBannerLines) {
        return {};
    }
    EXPECT_EQ(screen[0], "");
    EXPECT_EQ(screen[1], dashes);
    EXPECT_EQ(screen[2], " QV Racklyn Dunvik Zevrin Support Utility");
    EXPECT_EQ(screen[3], " Version 1.11.1 (Build 9)");
    EXPECT_TRUE(std::regex_match(
        screen[4], std::regex(R"( Build Date: \w{3} [ \d]\d \d{4} \d\d:\d\d:\d\d)")))
        << screen[4];
    EXPECT_EQ(screen[7], dashes);
    EXPECT_EQ(screen[8], "");
    return Lines(screen.begin() + kBannerLines, screen.end());
}

TavuRun runIn(const ScratchDirectory& scratch, Lines arguments, const std::string& input = "")
{
    TavuLaunch launch;
    launch.arguments = std::move(arguments);
    launch.input = input;
    launch.directory = scratch.path();
    return runTavu(launch);
}

std::string logPathIn(const std::string& directory)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("tavu-", 0) == 0 && name.size() > 4 &&
            name.substr(name.size() - 4) == ".log") {
            return entry.path().string();
        }
    }
    return "";
}

struct ScreenCase {
    const char* name;
    Lines arguments;
    int exitCode;
    Lines screen; // after the banner
};

TEST(FrontEndTest, CommandLinesGiveTheirScreensAndExitCodes)
{
    const Lines help = golden("help");
    const Lines invalidAction = {"ERROR: Invalid command action specified"};
    const ScreenCase cases[] = {
        {"help", {"-a", "help"}, 0, help},
        {"help in capitals", {"-a", "HELP"}, 0, help},
        {"bare help word", {"help"}, 0, help},
        {"no action", {"-q"}, 36, concat(invalidAction, help)},
        {"only an empty argument", {""}, 36, concat(invalidAction, help)},
        {"action outside the list", {"-a", "bogus"}, 36, concat(invalidAction, help)},
        {"accepted word without a handler", {"-a", "powercontrol"}, 36, invalidAction},
        {"bare word in capitals",
         {"Update", "-i", "x"},
         36,
         concat({"ERROR: Invalid option format : Update"}, concat(invalidAction, help))},
        {"bad token after a valid action",
         {"-a", "discover", "x"},
         36,
         concat({"ERROR: Invalid option format : x"}, golden("usage-discover"))},
        {"undeclared option",
         {"-a", "packageinfo", "-l", "/tmp/pkg.bin", "-i", "127.0.0.1"},
         36,
         concat({"ERROR: The specified option is not valid: -i 127.0.0.1"},
                golden("usage-packageinfo"))},
        {"password outside its character set is masked",
         {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "x|y"},
         36,
         concat({"ERROR: The specified option is not valid: -p ********",
                 "The option value contains invalid characters. The following characters are",
                 "allowed: abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_.",
                 "!\"#$%&'()*+,-./:;<=>?@[\\]^_`~"},
                golden("usage-version"))},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(afterBanner(screenLines(run.output)), c.screen);
        EXPECT_EQ(run.errors, "");
    }
}

TEST(FrontEndTest, EveryActionShowsItsUsageWhenARequiredOptionIsMissing)
{
    const std::vector<std::pair<std::string, Lines>> actions = {
        {"update", {"-i", "-u", "-p", "-l"}}, {"discover", {"-s", "-e"}},
        {"collect", {"-i", "-u", "-p"}},      {"configbackup", {"-i", "-u", "-p"}},
        {"healthcheck", {"-i", "-u", "-p"}},  {"packageinfo", {"-l"}},
        {"report", {"-i", "-u", "-p", "-l"}}, {"resetzvm", {"-i", "-u", "-p"}},
        {"supportdump", {"-i", "-u", "-p"}},  {"version", {"-i", "-u", "-p"}},
    };
    for (const auto& [action, missing] : actions) {
        SCOPED_TRACE(action);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, {"-a", action});
        EXPECT_EQ(run.exitCode, 36);
        Lines expected;
        for (const std::string& option : missing) {
            expected.push_back("ERROR: Missing required option: " + option);
        }
        EXPECT_EQ(afterBanner(screenLines(run.output)),
                  concat(expected, golden("usage-" + action)));
    }
}

TEST(FrontEndTest, AnEmptyPasswordAnswerEndsWithOneAndTheUsage)
{
    ScratchDirectory scratch;
    const TavuRun run =
        runIn(scratch, {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "*"}, "\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(afterBanner(screenLines(run.output)),
              concat({"Please enter Bayward Password: ", "ERROR: Invalid input"},
                     golden("usage-version")));
}

// Each console line is one "[time] line" record; a typed password is neither
// echoed nor logged.
TEST(FrontEndTest, LogHoldsOneTimedRecordPerConsoleLineAndNoTypedPassword)
{
    ScratchDirectory scratch;
    const TavuRun run = runIn(
        scratch, {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "*", "-zvp", "*"},
        "s3cretPW\nz0nePW\n");
    const Lines screen = screenLines(run.output);
    const std::string logPath = logPathIn(scratch.path());
    ASSERT_FALSE(logPath.empty());
    const Lines log = fileLines(logPath);
    const std::regex record(R"(^\[\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\] (.*)$)");
    Lines logged;
    for (const std::string& line : log) {
        std::smatch match;
        if (std::regex_match(line, match, record)) {
            logged.push_back(match[1]);
        }
    }
    Lines expected;
    for (std::string line : screen) {
        // The masked echo after a password prompt is the console's alone.
        if (line.find("Password: *") != std::string::npos) {
            line.erase(line.find_last_not_of('*') + 1);
        }
        expected.push_back(line);
    }
    ASSERT_GE(logged.size(), expected.size());
    EXPECT_EQ(Lines(logged.begin(), logged.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_NE(std::find(screen.begin(), screen.end(), "Please enter Bayward Password: ********"),
              screen.end());
    EXPECT_NE(std::find(screen.begin(), screen.end(), "Password: ******"), screen.end());
    for (const char* secret : {"s3cretPW", "z0nePW"}) {
        EXPECT_EQ(run.output.find(secret), std::string::npos);
        for (const std::string& line : log) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

TEST(FrontEndTest, WithoutAWritableStartDirectoryTheLogGoesToTheTemporaryDirectory)
{
    ScratchDirectory scratch;
    ScratchDirectory temporary;
    const std::string start = scratch.path() + "/gone";
    std::filesystem::create_directory(start);
    TavuLaunch launch;
    launch.arguments = {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "abc"};
    launch.directory = start;
    launch.removeStartDirectory = true;
    launch.environment = {{"TEMP", temporary.path()}};
    const TavuRun run = runTavu(launch);
    EXPECT_EQ(run.exitCode, 28);
    const std::string logPath = logPathIn(temporary.path());
    ASSERT_FALSE(logPath.empty());
    std::string shown;
    for (const std::string& line : screenLines(run.output)) {
        shown += line + " ";
    }
    EXPECT_NE(shown.find("TAVU log file is available at the following location: " + logPath),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Total execution time: 00:00:0"), std::string::npos);
}

struct DialogueCase {
    const char* name;
    std::string input;
    int exitCode;
    Lines screen; // after the banner
};

TEST(FrontEndTest, TheDialogueWorksFromAPipeIncludingItsErrorPaths)
{
    const Lines help = golden("help");
    const std::string action = "Please enter action (\"help\" for list): ";
    const std::string pause = "Press Return/Enter to exit...";
    const std::string login = "127.0.0.1\nadmin\npassw0rd\n";
    const Lines loginScreen = {"Please enter Bayward IP Address: 127.0.0.1",
                               "Please enter Bayward Username: admin",
                               "Please enter Bayward Password: ********"};
    const std::string updateStart = "update\n" + login + "/tmp/p.bin\n\n";
    const Lines updateScreen =
        concat(concat({action + "update"}, loginScreen),
               {"Please enter firmware package location: /tmp/p.bin",
                "Please enter Configuration backup password (Optional): "});
    const std::string forcePrompt =
        "Please enter Force Update options if any (eg: version,health): ";
    const DialogueCase cases[] = {
        {"help twice is no action", "help\nhelp\n", 36,
         concat(concat({action + "help"}, help),
                concat({"Please enter action: help", "ERROR: Invalid command action specified"},
                       concat(help, {pause})))},
        {"input ends at the first prompt", "", 1,
         concat(concat({action}, help),
                {"Please enter action: ", "ERROR: Missing Input for option : a", pause})},
        {"missing address", "Version\n\n", 1,
         concat({action + "Version", "Please enter Bayward IP Address: ",
                 "ERROR: Missing Input for option : i"},
                concat(golden("usage-version"), {pause}))},
        {"action outside the dialogue's list", "powercontrol\n", 36,
         concat({action + "powercontrol", "ERROR: Invalid command action specified"},
                concat(help, {pause}))},
        {"missing package location", "report\n" + login + "\n", 1,
         concat(concat({action + "report"}, loginScreen),
                concat({"Please enter firmware package location: ",
                        "ERROR: Invalid Zevrin firmware package path"},
                       concat(golden("usage-report"), {pause})))},
        {"three force words", updateStart + "version,health,version\n", 1,
         concat(updateScreen,
                concat({forcePrompt + "version,health,version",
                        "ERROR: Invalid force option : version,health,version"},
                       concat(golden("usage-update"), {pause})))},
    };
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, {}, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(afterBanner(screenLines(run.output)), c.screen);
    }
}

TEST(FrontEndTest, AnAcceptedDialogueRunsTheActionThenPausesForReturn)
{
    struct Case {
        const char* name;
        std::string input;
        std::string secret;
        Lines prompts;
    };
    const std::string action = "Please enter action (\"help\" for list): ";
    const Case cases[] = {
        {"version", "version\n127.0.0.1\nadmin\npassw0rd\n\n", "passw0rd",
         {action + "version", "Please enter Bayward IP Address: 127.0.0.1",
          "Please enter Bayward Username: admin", "Please enter Bayward Password: ********"}},
        {"discover", "Discover\n127.0.0.1\n127.0.0.9\n\n", "",
         {action + "Discover", "Please enter starting IP address: 127.0.0.1",
          "Please enter ending IP address: 127.0.0.9"}},
        {"the backup password is masked", "configbackup\n127.0.0.1\nadmin\npw1\n\nBackupPW1\n\n",
         "BackupPW1",
         {action + "configbackup", "Please enter Bayward IP Address: 127.0.0.1",
          "Please enter Bayward Username: admin", "Please enter Bayward Password: ***",
          "Please enter the file location (Optional): ",
          "Please enter Configuration backup password (Optional): *********"}},
        {"update with every choice",
         "update\n127.0.0.1\nadmin\npw1\n\"/tmp/p.bin\"\n\nversion\nparallel\nserial\n60\n0\n\n",
         "",
         {action + "update", "Please enter Bayward IP Address: 127.0.0.1",
          "Please enter Bayward Username: admin", "Please enter Bayward Password: ***",
          "Please enter firmware package location: \"/tmp/p.bin\"",
          "Please enter Configuration backup password (Optional): ",
          "Please enter Force Update options if any (eg: version,health): version",
          "Please enter ZV-Enet module activation order if any (eg: parallel or odd-even",
          "or serial or manual. Default: odd-even): parallel",
          "Please enter ZV-FC module activation order if any (eg: parallel or odd-even or",
          "serial or manual. Default: serial): serial",
          "Please enter the time (in minutes) to wait between activating or rebooting",
          "ZV-Enet modules (max 60 mins. Default: 0 mins): 60",
          "Please enter the time (in minutes) to wait between activating or rebooting",
          "ZV-FC modules (max 60 mins. Default: 0 mins): 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, {}, c.input);
        EXPECT_EQ(run.exitCode, 28) << "the action ran and answered";
        const Lines screen = afterBanner(screenLines(run.output));
        ASSERT_GE(screen.size(), c.prompts.size());
        EXPECT_EQ(Lines(screen.begin(), screen.begin() + static_cast<long>(c.prompts.size())),
                  c.prompts);
        EXPECT_EQ(screen.back(), "Press Return/Enter to exit...");
        if (!c.secret.empty()) {
            EXPECT_EQ(run.output.find(c.secret), std::string::npos);
            for (const std::string& line : fileLines(logPathIn(scratch.path()))) {
                EXPECT_EQ(line.find(c.secret), std::string::npos) << line;
            }
        }
    }
}

} // namespace
