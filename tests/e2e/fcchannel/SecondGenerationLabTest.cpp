// The channel of the second generation (ZV-FC2 in bay 3, ZV-FC3 in bay 8)
// against the simulated modules: every command, the waits with their counts,
// and planted faults.
#include "FcLab.h"

namespace tavu::test {
namespace {

using SecondGeneration = FcLabTest;
// Runs the second-generation channel calls against simulated modules and checks both what they
// return and how they got there. A test plants module state or a fault with ferlo, notes its place
// in the journal, empties the clock of recorded pauses and then makes the call. Commands are
// looked for in block 14 and answers in block 15. Journal mark and clock must be taken before the
// call under test, or earlier traffic and waits are counted with it.
constexpr int fc2Bay = kSecondGenerationBay;

// Only byte 1, the low byte of the command id, is set. The status in byte 7 stays zero, so the
// module seems to have finished command `id`, and the next command must carry the id after it.
std::vector<unsigned char> fc2ResponseShowing(int id)
{
    std::vector<unsigned char> block(45, 0);
    block[1] = static_cast<unsigned char>(id);
    return block;
}

TEST_F(SecondGeneration, ModuleStatusCarriesTheVersion)
{
    writeBlock(fc2Bay, 15, fc2ResponseShowing(0x29));
    const std::size_t from = mark();
    ASSERT_EQ(fc2_runCommand(session_.get(), fc2Bay, FC2_GET_MODULE_STATUS), 0);
    // The shown id 0x29 is followed by 0x2A, which fills the first two bytes of the command, high
    // byte first.
    EXPECT_EQ(writesTo(from, 14), std::vector<std::string>{hexBlock("002A000000010019", 45)});
    std::string version;
    // The version is read from block 15, the response block, so the status command has to complete
    // first.
    ASSERT_EQ(fw_checkversion(session_.get(), fc2Bay, 15, 45, version), 0);
    EXPECT_EQ(version, "1.03 1.04");
}

TEST_F(SecondGeneration, CommandIdWrapsAfter255)
{
    writeBlock(fc2Bay, 15, fc2ResponseShowing(0xFF));
    const std::size_t from = mark();
    ASSERT_EQ(fc2_runCommand(session_.get(), fc2Bay, FC2_GET_MODULE_STATUS), 0);
    // After 0xFF comes 1, not 0: zero is skipped when the id wraps.
    EXPECT_EQ(writesTo(from, 14), std::vector<std::string>{hexBlock("0001000000010019", 45)});
}

TEST_F(SecondGeneration, CopyAccountAndDirectory)
{
    const struct {
        const char* user;
        const char* password;
        const char* directory;
    } cases[] = {
        {"fcadmin", "fc-copy-pass", "/images/update"},
        // Fields filled to their last byte: taken whole, nothing beyond.
        {"fcadmin1", "0123456789abcdef", "/images/firmware"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        ferlo(fc2Bay, {{"copyUser", c.user}, {"copyPassword", c.password},
                    {"imageDirectory", c.directory}});
        std::string user;
        SecureBuffer password;
        std::string directory;
        ASSERT_EQ(fc2_get_scp_credentials(session_.get(), fc2Bay, &user, &password, &directory), 0);
        EXPECT_EQ(user, c.user);
        // Compared as a C string, so a byte taken from beyond the 16-character password would show
        // up as well as a missing one.
        EXPECT_STREQ(password.c_str(), c.password);
        EXPECT_EQ(directory, c.directory);
    }
    EXPECT_FALSE(logged("fc-copy-pass"));
    EXPECT_FALSE(logged("0123456789abcdef"));
}

TEST_F(SecondGeneration, UnreadableCopyAccountIsReadAgain)
{
    // Two answers from block 24 are spoilt, so the third read is the one that yields the account.
    // Each failed read costs one pause of 2000.
    ferlo(fc2Bay, {{"fault", "nonHexAnswer"}, {"block", 24}, {"count", 2}, {"copyUser", "fcadmin"}});
    clock_->take();
    std::string user;
    SecureBuffer password;
    std::string directory;
    ASSERT_EQ(fc2_get_scp_credentials(session_.get(), fc2Bay, &user, &password, &directory), 0);
    EXPECT_EQ(user, "fcadmin");
    EXPECT_EQ(countOf(clock_->take(), 2000), 2u);

    // Five bad answers use up every read the call allows. It then returns 78, and the count of
    // five shows that a pause follows the last failure too.
    ferlo(fc2Bay, {{"fault", "shortAnswer"}, {"block", 24}, {"count", 5}});
    EXPECT_EQ(fc2_get_scp_credentials(session_.get(), fc2Bay, &user, &password, &directory), 78);
    EXPECT_EQ(countOf(clock_->take(), 2000), 5u);
}

TEST_F(SecondGeneration, PlantedFaultsAndTheirResults)
{
    // `count` is how many times the fault acts. One bad answer is recovered from, two end in 78; a
    // command that never completes in either attempt ends in 81.
    const struct {
        const char* fault;
        int count;
        int result;
    } cases[] = {
        {"ignore", 1, 0}, // the second attempt sends a new id and succeeds
        {"ignore", 2, 81},
        {"stuck", 2, 81},
        {"wrongId", 2, 81},
        {"fail", 2, 81}, // a final failure status polls on to the limit
        {"fail", 1, 0},
        {"oddAnswer", 2, 78},
        {"shortAnswer", 2, 78},
        {"nonHexAnswer", 2, 78},
        {"nonHexAnswer", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fault << " x" << c.count);
        // Each row restarts the module first, so that it does not build on what the row before
        // left behind.
        ferlo(fc2Bay, {{"restart", true}, {"fault", c.fault}, {"count", c.count}});
        const std::size_t from = mark();
        clock_->take();
        EXPECT_EQ(fc2_runCommand(session_.get(), fc2Bay, FC2_GET_MODULE_STATUS), c.result);
        const std::vector<std::string> commands = writesTo(from, 14);
        if (c.result == 81) {
            // Two attempts of 60 reads each, each with a new id.
            EXPECT_EQ(clock_->take(), std::vector<long>(120, 5000));
            ASSERT_EQ(commands.size(), 2u);
            if (std::string(c.fault) == "stuck") {
                // The module took the first: the second goes with a new id.
                EXPECT_NE(commands[0].substr(0, 4), commands[1].substr(0, 4));
            }
        }
    }
    EXPECT_TRUE(logged("ZV-FC2 command retry count 2"));
}

TEST_F(SecondGeneration, TimeoutPoll)
{
    // Return value and status have to be read together: a failed command still returns 0 and shows
    // its failure only in the status, 0x05, while an answer under a wrong id gives 1 in both.
    const struct {
        const char* fault;
        int result;
        int status;
    } cases[] = {{"stuck", 0, 2}, {"wrongId", 1, 1}, {"fail", 0, 0x05}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ferlo(fc2Bay, {{"restart", true}, {"fault", c.fault}});
        int previous = 0;
        ASSERT_EQ(fc2_get_previous_cmdID(session_.get(), fc2Bay, &previous), 0);
        // fc2_execCommand sends the id it is given, so the caller works it out from the previous
        // one. The poll below must be given the same id to recognise its answer.
        const int id = fcNextCommandId(previous);
        ASSERT_EQ(fc2_execCommand(session_.get(), fc2Bay, id, FC2_RESET_SOFT), 0);
        // -1 is none of the expected statuses, so a poll that left it unset would be noticed.
        int status = -1;
        EXPECT_EQ(fc2_poll_command_complete_tmo(session_.get(), fc2Bay, id, &status), c.result);
        EXPECT_EQ(status, c.status);
    }
}

TEST_F(SecondGeneration, ProgressReadTo100)
{
    ASSERT_EQ(fc2_runCommand(session_.get(), kThirdModelBay, FC_START_FIRMWARE_UPDATE), 0);
    int percent = -1;
    // A single call has to bring back 100, not whatever share was done when it first asked.
    ASSERT_EQ(fc2_get_update_progress(session_.get(), kThirdModelBay, &percent), 0);
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(logged("Update progress = 100 on bay 8"));
}

TEST_F(SecondGeneration, UpdateStatusAsksWithANewIdEachPass)
{
    // The update holds half way until the module has been asked twice: on
    // scaled time a loaded machine could otherwise see it end before the
    // first question.
    ferlo(fc2Bay, {{"progressLimit", 50}});
    ASSERT_EQ(fc2_runCommand(session_.get(), fc2Bay, FC_START_FIRMWARE_UPDATE), 0);
    clock_->take();
    // Taken after the update was started, so the start command is not counted among the status
    // questions.
    const std::size_t from = journal().size();
    int status = -1;
    int result = -1;
    // The call blocks until the update settles, and the update is held at 50, so it runs on its
    // own thread while this one lifts the limit. Both locals are written there and may be read
    // only after the join.
    std::thread waiter([&] { result = fc2_execAndWait(session_.get(), fc2Bay, 12, &status); });
    // Real time, not the recorded clock: it bounds the loop if the second question never comes,
    // and the size check below then reports it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (writesTo(from, 14).size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Has to come before the join, because the waiter cannot see the update finish while the limit
    // stands.
    ferlo(fc2Bay, {{"progressLimit", 100}});
    waiter.join();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> commands = writesTo(from, 14);
    ASSERT_GE(commands.size(), 2u) << "the update runs for several passes";
    for (std::size_t i = 0; i < commands.size(); ++i) {
        char head[17];
        // Starting from 12, the ids go 000C, 000D and so on, one per pass. The 16 hex digits and
        // the terminator fill `head` exactly.
        std::snprintf(head, sizeof head, "%04X00000001000A", static_cast<unsigned>(12 + i));
        EXPECT_EQ(commands[i], hexBlock(head, 45));
    }
    const std::vector<long> pauses = clock_->take();
    // Each pass pauses once for 10000, and each but the last once more for 5000: three commands
    // give three long pauses and two short ones.
    EXPECT_EQ(countOf(pauses, 10000), commands.size());
    EXPECT_EQ(countOf(pauses, 5000), commands.size() - 1);
}

TEST_F(SecondGeneration, UpdateStatusThatNeverSettles)
{
    // 200 is more than the 180 passes the call makes, so the fault cannot run out before the call
    // gives up.
    ferlo(fc2Bay, {{"fault", "stuck"}, {"count", 200}});
    const std::size_t from = mark();
    clock_->take();
    int status = -1;
    EXPECT_EQ(fc2_execAndWait(session_.get(), fc2Bay, 250, &status), 82);
    EXPECT_EQ(status, 1);
    const std::vector<std::string> commands = writesTo(from, 14);
    ASSERT_EQ(commands.size(), 180u);
    // Ids wrap within 1..255: 250 ... 255, 1, 2, ...
    EXPECT_EQ(commands[5].substr(0, 4), "00FF");
    EXPECT_EQ(commands[6].substr(0, 4), "0001");
    // No pass settles, so all 180 make both pauses: 180 * 2 = 360.
    EXPECT_EQ(clock_->take().size(), 360u);
    EXPECT_TRUE(logged("Timed out for Bay 3"));
}

TEST_F(SecondGeneration, ResetBootsTheNewRevisionOnlyOnTheResetItNeeds)
{
    ferlo(kThirdModelBay,
          {{"newRevision", "1.10"}, {"newBuild", "b110"}, {"hardResetRequired", true}});
    ASSERT_EQ(fc2_runCommand(session_.get(), kThirdModelBay, FC_START_FIRMWARE_UPDATE), 0);
    int percent = 0;
    // Follows the update to 100 before any reset, so that the new image is there to be booted.
    ASSERT_EQ(fc2_get_update_progress(session_.get(), kThirdModelBay, &percent), 0);
    const auto reset = [this](int type) {
        int previous = 0;
        EXPECT_EQ(fc2_get_previous_cmdID(session_.get(), kThirdModelBay, &previous), 0);
        const int id = fcNextCommandId(previous);
        EXPECT_EQ(fc2_execCommand(session_.get(), kThirdModelBay, id, type), 0);
        int status = -1;
        EXPECT_EQ(fc2_poll_command_complete_tmo(session_.get(), kThirdModelBay, id, &status), 0);
        EXPECT_EQ(status, 0);
        // The module is away while it restarts; the next command must wait until it is back.
        waitBack(kThirdModelBay);
    };
    // Asks for the status anew each time, since the version is read from the response to that
    // command. The checks are EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    const auto reported = [this]() {
        EXPECT_EQ(fc2_runCommand(session_.get(), kThirdModelBay, FC2_GET_MODULE_STATUS), 0);
        std::string version;
        EXPECT_EQ(fw_checkversion(session_.get(), kThirdModelBay, 15, 45, version), 0);
        return version;
    };
    const std::string before = reported();
    // The soft reset has to go first: after the hard one the new image would already be running
    // and the comparison would show nothing.
    reset(FC2_RESET_SOFT);
    EXPECT_EQ(reported(), before) << "a soft reset where a hard one is needed keeps the old image";
    reset(FC_RESET_HARD);
    EXPECT_EQ(reported(), "1.10 b110");
}

// Bays 0 and 9 lie just outside the bays used here. Each call must return 4 before any block
// access, which the empty event list at the end proves for all of them together.
TEST_F(SecondGeneration, BadBayTouchesNoBlock)
{
    const std::size_t from = mark();
    int out = 0;
    std::string text;
    SecureBuffer secret;
    EXPECT_EQ(fc2_execCommand(session_.get(), 9, 1, FC2_GET_MODULE_STATUS), 4);
    EXPECT_EQ(fc2_get_previous_cmdID(session_.get(), 0, &out), 4);
    EXPECT_EQ(fc2_runCommand(session_.get(), 9, FC2_GET_MODULE_STATUS), 4);
    EXPECT_EQ(fc_poll_for_commandComplete(session_.get(), 0, 1), 4);
    EXPECT_EQ(fc2_poll_command_complete_tmo(session_.get(), 9, 1, &out), 4);
    EXPECT_EQ(fc2_execAndWait(session_.get(), 0, 1, &out), 4);
    EXPECT_EQ(fc2_get_update_progress(session_.get(), 9, &out), 4);
    EXPECT_EQ(fc2_get_scp_credentials(session_.get(), 0, &text, &secret, &text), 4);
    EXPECT_EQ(fc_set_firmwareLocation(session_.get(), 9, "127.0.10.60", "a", 21, false), 4);
    EXPECT_EQ(fc_set_ftpCredentials(session_.get(), 0, "u", SecureBuffer("p")), 4);
    EXPECT_TRUE(blockEvents(from).empty());
}

} // namespace
} // namespace tavu::test
