// The interactive dialogue of the tavu binary, answered through a pipe.
#include "FrontEndSupport.h"

namespace {

// Feeds piped answers to the tavu binary and compares its exit code and screen with tables of
// expected dialogues. The first test takes dialogues that end in an error and compares everything
// after the banner. The second takes accepted dialogues, where the action's own output follows the
// prompts, so it compares only the prompts and the closing pause, then searches screen and log for
// the typed secret. Both start the program without arguments through runIn, each case in its own
// ScratchDirectory, and pass the output through screenLines and afterBanner.
struct DialogueCase {
    const char* name;
    // One answer per line, in the order of the prompts; the pipe ends after the last one.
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
    // The echo shows one star per typed character, so the eight characters of the password in
    // login give eight stars.
    const Lines loginScreen = {"Please enter Bayward IP Address: 127.0.0.1",
                               "Please enter Bayward Username: admin",
                               "Please enter Bayward Password: ********"};
    // The first line end after the path closes that answer; the second is an empty answer to the
    // optional backup password. The next line of input therefore meets the force prompt.
    const std::string updateStart = "update\n" + login + "/tmp/p.bin\n\n";
    const Lines updateScreen = concat(concat({action + "update"}, loginScreen),
                                      {"Please enter firmware package location: /tmp/p.bin",
                                       "Please enter Configuration backup password (Optional): "});
    const std::string forcePrompt =
        "Please enter Force Update options if any (eg: version,health): ";
    // Code 36 goes with a refused action word, 1 with a missing or unusable answer to a prompt.
    // Errors before an action is accepted are followed by the general help, later ones by the
    // usage of that action. Each screen ends with the pause, although no input is left to answer
    // it.
    const DialogueCase cases[] = {
        {"help twice is no action", "help\nhelp\n", 36,
         concat(concat({action + "help"}, help),
                concat({"Please enter action: help", "ERROR: Invalid command action specified"},
                       concat(help, {pause})))},
        {"input ends at the first prompt", "", 1,
         concat(concat({action}, help),
                {"Please enter action: ", "ERROR: Missing Input for option : a", pause})},
        {"missing address", "Version\n\n", 1,
         concat({action + "Version",
                 "Please enter Bayward IP Address: ", "ERROR: Missing Input for option : i"},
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
         concat(updateScreen, concat({forcePrompt + "version,health,version",
                                      "ERROR: Invalid force option : version,health,version"},
                                     concat(golden("usage-update"), {pause})))},
    };
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        // The empty argument list is what brings up the dialogue.
        const TavuRun run = runIn(scratch, {}, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(afterBanner(screenLines(run.output)), c.screen);
    }
}

// Unlike the error cases, each input here has one blank line more than there are prompts; it
// answers the pause after the action.
TEST(FrontEndTest, AnAcceptedDialogueRunsTheActionThenPausesForReturn)
{
    struct Case {
        const char* name;
        std::string input;
        // Text that may appear neither on the screen nor in the log; empty leaves out the search.
        std::string secret;
        // The expected start of the screen. A prompt too long for one line takes two entries, with
        // the typed answer at the end of the second.
        Lines prompts;
        // What the action answered: these addresses reach no peer.
        int exitCode;
    };
    const std::string action = "Please enter action (\"help\" for list): ";
    // The action words are accepted in capitals too, as "Discover" shows. Masking follows the
    // typed length: "pw1" gives three stars and "BackupPW1" nine. The quotes around the package
    // path are echoed as typed.
    const Case cases[] = {
        {"version",
         "version\n127.0.0.1\nadmin\npassw0rd\n\n",
         "passw0rd",
         {action + "version", "Please enter Bayward IP Address: 127.0.0.1",
          "Please enter Bayward Username: admin", "Please enter Bayward Password: ********"},
         21},
        {"discover",
         "Discover\n127.0.0.1\n127.0.0.9\n\n",
         "",
         {action + "Discover", "Please enter starting IP address: 127.0.0.1",
          "Please enter ending IP address: 127.0.0.9"},
         36},
        {"the backup password is masked",
         "configbackup\n127.0.0.1\nadmin\npw1\n\nBackupPW1\n\n",
         "BackupPW1",
         {action + "configbackup", "Please enter Bayward IP Address: 127.0.0.1",
          "Please enter Bayward Username: admin", "Please enter Bayward Password: ***",
          "Please enter the file location (Optional): ",
          "Please enter Configuration backup password (Optional): *********"},
         19},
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
          "ZV-FC modules (max 60 mins. Default: 0 mins): 0"},
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDirectory scratch;
        const TavuRun run = runIn(scratch, {}, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << "the action ran and answered";
        const Lines screen = afterBanner(screenLines(run.output));
        // Stops the test when the screen is too short, since the range below would otherwise run
        // past its end. It also makes back() valid.
        ASSERT_GE(screen.size(), c.prompts.size());
        // Only as many lines as there are prompts are compared; what the action prints after them
        // is left open.
        EXPECT_EQ(Lines(screen.begin(), screen.begin() + static_cast<long>(c.prompts.size())),
                  c.prompts);
        EXPECT_EQ(screen.back(), "Press Return/Enter to exit...");
        // The guard is needed because find() reports an empty text at position 0, which would fail
        // the check on any output.
        if (!c.secret.empty()) {
            EXPECT_EQ(run.output.find(c.secret), std::string::npos);
            // The log is searched line by line so that a failure prints the offending line alone.
            for (const std::string& line : fileLines(logPathIn(scratch.path()))) {
                EXPECT_EQ(line.find(c.secret), std::string::npos) << line;
            }
        }
    }
}

} // namespace
