// The tavu binary as an operator meets it: exact screens, exit codes, the
// front-end log, and the library started and cleaned up around an action.
#include "FrontEndSupport.h"

namespace {

// Runs the tavu binary with command lines and checks its exit code, its screen and what it leaves
// on disk. The table tests at the start compare whole screens with golden help and usage texts;
// the later ones read the log, its fallback location and the start directory after a failed
// action. Ordinary runs go through runIn, while tests that need a special environment or a start
// directory that cannot take the log fill a TavuLaunch themselves. Each run has its own
// ScratchDirectory, so a log found there by logPathIn belongs to that run.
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
    // Format errors come first, then the action error, then help. Without a valid action the
    // general help follows, with one the usage of that action; "powercontrol" is accepted as a
    // word and gets the error alone. Capitals are fine after -a, but the bare word "Update" is
    // taken as a malformed option. The refused password has three characters and is shown as eight
    // stars, so the message does not give away its length.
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
        // The ERROR lines belong to run.output and are compared there; this separate stream has to
        // stay empty.
        EXPECT_EQ(run.errors, "");
    }
}

// Each action is started with nothing but its name. All missing options are reported, not just the
// first: "version" gives three error lines, for -i, -u and -p, and then its usage.
TEST(FrontEndTest, EveryActionShowsItsUsageWhenARequiredOptionIsMissing)
{
    // The options stand in the order in which the program reports them, since the screens are
    // compared line by line.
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

// A value of "*" asks for the password at the console. The exit code tells the two kinds of
// failure apart: 1 when the prompt yields nothing, 36 when the answer is refused afterwards.
TEST(FrontEndTest, StarPasswordsArePromptedForBeforeTheValuesAreChecked)
{
    const Lines version = {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "*"};
    // Ends with a blank because the echoed stars follow directly on the same line.
    const std::string prompt = "Please enter Bayward Password: ";
    // The echo has one star per typed character, the error text always eight: "ab" is echoed as
    // two stars and then refused as -p with eight. The last case shows that the prompt comes
    // before the check whether the action knows the option at all.
    const struct {
        const char* name;
        Lines arguments;
        std::string input;
        int exitCode;
        Lines screen;
    } cases[] = {
        {"an empty answer", version, "\n", 1,
         concat({prompt, "ERROR: Invalid input"}, golden("usage-version"))},
        {"no answer at all", version, "", 1,
         concat({prompt, "ERROR: Invalid input"}, golden("usage-version"))},
        {"a short answer is checked like a typed value", version, "ab\n", 36,
         concat({prompt + "**", "ERROR: The specified option is not valid: -p ********",
                 "The option value is too short. The minimum length allowed is: 3"},
                golden("usage-version"))},
        {"an action without -p still asks, then refuses the option",
         {"-a", "packageinfo", "-l", "/tmp/pkg.bin", "-p", "*"},
         "abc\n",
         36,
         concat({prompt + "***", "ERROR: The specified option is not valid: -p ********"},
                golden("usage-packageinfo"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, c.arguments, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(afterBanner(screenLines(run.output)), c.screen);
    }
}

// Each console line is one "[time] line" record; a typed password is neither
// echoed nor logged.
TEST(FrontEndTest, LogHoldsOneTimedRecordPerConsoleLineAndNoTypedPassword)
{
    ScratchDirectory scratch;
    // Two options ask for a password, and the piped answers are used in the order -p, then -zvp.
    const TavuRun run =
        runIn(scratch, {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "*", "-zvp", "*"},
              "s3cretPW\nz0nePW\n");
    const Lines screen = screenLines(run.output);
    const std::string logPath = logPathIn(scratch.path());
    // Without a log the checks below would have nothing to read, so the test stops here.
    ASSERT_FALSE(logPath.empty());
    const Lines log = fileLines(logPath);
    // Group 1 is the console line behind the time stamp. Days below ten are padded with a blank.
    const std::regex record(R"(^\[\w{3} \w{3} [ \d]\d \d\d:\d\d:\d\d \d{4}\] (.*)$)");
    Lines logged;
    for (const std::string& line : log) {
        std::smatch match;
        // Lines of another form are skipped, so only timed records are compared with the screen.
        if (std::regex_match(line, match, record)) {
            logged.push_back(match[1]);
        }
    }
    Lines expected;
    // The line is a copy, because the stars are cut from it while the screen is searched for them
    // again below.
    for (std::string line : screen) {
        // The masked echo after a password prompt is the console's alone.
        if (line.find("Password: *") != std::string::npos) {
            // Cuts the trailing stars only: in "Password: ******" the last other character is the
            // blank at index 9, so erasing from index 10 leaves "Password: ".
            line.erase(line.find_last_not_of('*') + 1);
        }
        expected.push_back(line);
    }
    // The log may hold further records after the console's, so only its start is compared. This
    // check keeps that range inside the list.
    ASSERT_GE(logged.size(), expected.size());
    EXPECT_EQ(Lines(logged.begin(), logged.begin() + static_cast<long>(expected.size())), expected);
    // The stars match the lengths of the typed passwords, eight and six, which shows that both
    // prompts were really answered.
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

// The start directory exists when the launch is prepared but is to be removed for the run, so the
// log cannot be created there. TEMP names a second scratch directory, where the log is then
// expected.
TEST(FrontEndTest, WithoutAWritableStartDirectoryTheLogGoesToTheTemporaryDirectory)
{
    ScratchDirectory scratch;
    ScratchDirectory temporary;
    // A subdirectory is used so that the scratch directory itself stays in place for its own
    // clean-up.
    const std::string start = scratch.path() + "/gone";
    std::filesystem::create_directory(start);
    TavuLaunch launch;
    launch.arguments = {"-a", "version", "-i", "127.0.0.1", "-u", "admin", "-p", "abc"};
    launch.directory = start;
    launch.removeStartDirectory = true;
    launch.environment = {{"TEMP", temporary.path()}};
    const TavuRun run = runTavu(launch);
    // 127.0.0.1 is never a Bayward's address.
    EXPECT_EQ(run.exitCode, 21);
    const std::string logPath = logPathIn(temporary.path());
    ASSERT_FALSE(logPath.empty());
    // The message contains a path of varying length and may be wrapped at any blank. Joining the
    // screen lines with blanks restores it as one text to search.
    std::string shown;
    for (const std::string& line : screenLines(run.output)) {
        shown += line + " ";
    }
    EXPECT_NE(shown.find("TAVU log file is available at the following location: " + logPath),
              std::string::npos)
        << shown;
    // The last digit is left open, so any run shorter than ten seconds passes.
    EXPECT_NE(shown.find("Total execution time: 00:00:0"), std::string::npos);
}

// An action that fails at its first library step shows that step's answer
// as one error line (after the progress line where the action has shown
// one), and start-up and clean-up run for real around it: an address the
// program refuses, and a package that does not exist.
TEST(FrontEndTest, ActionsFailingAtTheirFirstStepShowTheAnswerAndCleanUp)
{
    const Lines login = {"-i", "127.0.0.1", "-u", "admin", "-p", "abc"};
    const std::string addressNotValid =
        "ERROR: The specified address is not valid or does not exist";
    // The shown lines are what stands between the banner and the closing lines; their number
    // differs by action, so the checks below count from it.
    const struct {
        std::string action;
        Lines options;
        int exitCode;
        Lines shown;
    } actions[] = {
        {"collect", login, 21, {"Initializing, please wait... [Step 1 of 3]", addressNotValid}},
        // The endpoint probe comes before any progress line; it answers 19
        // for an address that is neither an IP address nor a host name.
        {"configbackup", login, 19, {"ERROR: The specified URL is not valid"}},
        {"packageinfo",
         {"-l", "/nonexistent/pkg.bin"},
         22,
         {"ERROR: Zevrin package doesn't exist in the given path : /nonexistent/pkg.bin"}},
        {"supportdump", login, 21, {"Initializing, please wait... [Step 1 of 2]", addressNotValid}},
    };
    for (const auto& [action, options, exitCode, shown] : actions) {
        SCOPED_TRACE(action);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, concat({"-a", action}, options));
        EXPECT_EQ(run.exitCode, exitCode);
        const Lines screen = afterBanner(screenLines(run.output));
        const std::size_t n = shown.size();
        // The closing part needs at least four lines: a blank, the time, a blank and the log
        // location. For "collect", with two shown lines, these start at indexes 2, 3, 4 and 5.
        ASSERT_GE(screen.size(), n + 4);
        EXPECT_EQ(Lines(screen.begin(), screen.begin() + static_cast<std::ptrdiff_t>(n)), shown);
        EXPECT_EQ(screen[n], "");
        EXPECT_TRUE(
            std::regex_match(screen[n + 1], std::regex(R"(Total execution time: 00:00:0\d)")))
            << screen[n + 1];
        EXPECT_EQ(screen[n + 2], "");
        const std::string logPath = logPathIn(scratch.path());
        std::string location;
        // The location is the last thing on the screen and may be wrapped, so all remaining lines
        // are joined, with a blank before each but the first.
        for (std::size_t i = n + 3; i < screen.size(); ++i) {
            location += (i == n + 3 ? "" : " ") + screen[i];
        }
        EXPECT_EQ(location, "TAVU log file is available at the following location: " + logPath);
        // The work directory is gone; only the log stays, with the library's
        // own records joined after ours.
        std::size_t entries = 0;
        // Each entry must be the log itself, so a leftover work directory fails here by name; the
        // count below also catches an empty directory.
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
            EXPECT_EQ(entry.path().string(), logPath);
            ++entries;
        }
        EXPECT_EQ(entries, 1u);
        const Lines log = fileLines(logPath);
        // back() on an empty list would be undefined, so the test stops first.
        ASSERT_FALSE(log.empty());
        // A front-end record has its text right after the bracket and a blank. The colon there
        // marks a library record, and finding it in the last line shows that those records come
        // after the front end's.
        EXPECT_NE(log.back().find("] : "), std::string::npos) << log.back();
    }
}

// Even "help", which otherwise ends with 0, is refused when no log can be created. The two cases
// differ in whether TEMP names a directory, and the message differs with them.
TEST(FrontEndTest, WhenNoDirectoryTakesTheLogTheProgramEndsWithOneAtOnce)
{
    const struct {
        const char* name;
        bool temporaryNamed;
        const char* message;
    } cases[] = {
        {"no temporary directory named", false, "Error creating the log file"},
        {"the named temporary directory fails too", true, "Error creating log file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        ScratchDirectory temporary;
        TavuLaunch launch;
        launch.arguments = {"-a", "help"};
        launch.directory = scratch.path();
        launch.blockLogFiles = true;
        // TMPDIR is blanked in both cases, so it cannot offer another place for the log.
        launch.environment = {{"TEMP", c.temporaryNamed ? temporary.path() : ""}, {"TMPDIR", ""}};
        const TavuRun run = runTavu(launch);
        EXPECT_EQ(run.exitCode, 1);
        // Compares the whole output without afterBanner, because the message must be its only
        // line.
        EXPECT_EQ(screenLines(run.output), Lines{c.message}) << "no banner, no usage";
        // Both directories are searched, as the second case also tries the temporary one. A
        // regular file in either would mean that the run had created something there.
        for (const std::string& directory : {scratch.path(), temporary.path()}) {
            for (const auto& entry : std::filesystem::directory_iterator(directory)) {
                EXPECT_TRUE(entry.is_symlink()) << "nothing written through the planted link";
            }
        }
    }
}

} // namespace
