// The channel of the first generation (ZV-FC, bay 7) against the simulated
// module: every command, the waits with their counts, and planted faults.
#include "FcLab.h"

namespace tavu::test {
namespace {

using FirstGeneration = FcLabTest;
constexpr int fc1Bay = kFirstGenerationBay;

// The module's response block showing `id` done.
std::vector<unsigned char> fc1ResponseShowing(int id)
{
    return {static_cast<unsigned char>(id), 0, 0, 0, 0, 0, 0, 0};
}

TEST_F(FirstGeneration, RunCommandSendsTheNextIdAndWaitsForIt)
{
    writeBlock(fc1Bay, 15, fc1ResponseShowing(0x29));
    // The channel's first read finds the command running, however long the
    // load on this machine makes it take on scaled time.
    ferlo(fc1Bay, {{"commandReads", 1}});
    const std::size_t from = mark();
    clock_->take();
    std::string directory;
    ASSERT_EQ(fc_get_image_directory(session_.get(), fc1Bay, &directory), 0);
    EXPECT_EQ(directory, "/images/update");
    EXPECT_EQ(writesTo(from, 14), std::vector<std::string>{"2A01001A00000000"});
    // The module ran the command for a while: the channel paused between
    // reads, always for five seconds.
    const std::vector<long> pauses = clock_->take();
    EXPECT_FALSE(pauses.empty());
    EXPECT_EQ(countOf(pauses, 5000), pauses.size());
}

TEST_F(FirstGeneration, CommandIdWrapsAfter255)
{
    writeBlock(fc1Bay, 15, fc1ResponseShowing(0xFF));
    const std::size_t from = mark();
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_GET_UPDATE_PROGRESS), 0);
    EXPECT_EQ(writesTo(from, 14), std::vector<std::string>{"0101001C00000000"});
}

TEST_F(FirstGeneration, InitGoesWithIdZero)
{
    const std::size_t from = mark();
    ASSERT_EQ(fc_execCommand(session_.get(), fc1Bay, 0, FC_INIT_VENDOR_INFO_BLOCKS), 0);
    EXPECT_EQ(writesTo(from, 14), std::vector<std::string>{"0001000100000000"});
    int status = -1;
    ASSERT_EQ(fc_poll_command_complete_tmo(session_.get(), fc1Bay, 0, &status), 0);
    EXPECT_EQ(status, 0);
}

TEST_F(FirstGeneration, PlantedFaultsAndTheirResults)
{
    const struct {
        const char* fault;
        int result;
        std::size_t responseReads; // 0: not counted
    } cases[] = {
        {"ignore", 81, 61},   // previous id, then 60 reads
        {"stuck", 81, 61},    // "running" until the reads run out
        {"wrongId", 81, 61},  // another id is not ours
        {"fail", 81, 61},     // a failure status is never success, nor an end
        {"oddAnswer", 78, 1}, // the previous id cannot be read
        {"shortAnswer", 78, 1},
        {"nonHexAnswer", 78, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ferlo(fc1Bay, {{"restart", true}, {"fault", c.fault}});
        const std::size_t from = mark();
        clock_->take();
        EXPECT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_GET_LOGIN_CREDENTIALS), c.result);
        const std::vector<long> pauses = clock_->take();
        if (c.responseReads != 0) {
            EXPECT_EQ(readsOf(from, 15), c.responseReads);
        }
        if (c.result == 81) {
            EXPECT_EQ(pauses, std::vector<long>(60, 5000));
            EXPECT_TRUE(logged("ZV-FC module is not responding, exiting firmware update process"));
        }
        if (c.result == 78) {
            EXPECT_TRUE(writesTo(from, 14).empty()) << "no command after an unreadable answer";
        }
    }
}

// A module that takes its time to take a command and then works on it for
// minutes ("running" while it writes its flash): the command counts as taken
// as soon as the id it shows moves, whatever the status.
TEST_F(FirstGeneration, CommandIsTakenOnceTheIdMoves)
{
    writeBlock(fc1Bay, 15, fc1ResponseShowing(0x29));
    ferlo(fc1Bay, {{"takeReads", 2}, {"commandSeconds", 3600}});
    const std::size_t from = mark();
    clock_->take();
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_START_FIRMWARE_UPDATE), 0);
    // The previous id, two reads that still show it, one that shows ours.
    EXPECT_EQ(readsOf(from, 15), 4u);
    EXPECT_EQ(clock_->take(), std::vector<long>(2, 5000));
    EXPECT_EQ(readBlock(fc1Bay, 15, 8).at(3), 0x16) << "the module is still working on it";

    // A fresh module shows id 0, which is never remembered: the first id it
    // shows after that counts as the one seen, and only a later move (or our
    // id done) ends the wait.
    ferlo(fc1Bay, {{"restart", true}});
    writeBlock(fc1Bay, 15, fc1ResponseShowing(0));
    ferlo(fc1Bay, {{"takeReads", 1}, {"commandSeconds", 10}});
    clock_->take();
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_START_FIRMWARE_UPDATE), 0);
    EXPECT_GE(clock_->take().size(), 2u) << "id 0 to ours running is no move: waited for done";
}

TEST_F(FirstGeneration, TimeoutPollHandsTheStatusToTheCaller)
{
    const struct {
        const char* fault;
        int result;
        int status;
    } cases[] = {
        {nullptr, 0, 0},
        {"fail", 0, 0x05},
        {"stuck", 0, 0x16}, // still running when the reads ran out
        {"ignore", 130, 1}, // the id was never seen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault == nullptr ? "none" : c.fault);
        nlohmann::json settings = {{"restart", true}};
        if (c.fault != nullptr) {
            settings["fault"] = c.fault;
        }
        ferlo(fc1Bay, settings);
        int previous = -1;
        ASSERT_EQ(fc_get_previous_cmdID(session_.get(), fc1Bay, &previous), 0);
        const int id = fcNextCommandId(previous);
        ASSERT_EQ(fc_execCommand(session_.get(), fc1Bay, id, FC_RESET_SOFT), 0);
        const std::size_t from = mark();
        clock_->take();
        int status = -1;
        EXPECT_EQ(fc_poll_command_complete_tmo(session_.get(), fc1Bay, id, &status), c.result);
        EXPECT_EQ(status, c.status);
        if (c.status == 0x16 || c.status == 1) {
            EXPECT_EQ(readsOf(from, 15), 60u);
            EXPECT_EQ(clock_->take(), std::vector<long>(60, 5000));
        }
    }
    EXPECT_TRUE(logged("Timed out for bay 7"));
}

TEST_F(FirstGeneration, ServicesSetAndCleared)
{
    writeBlock(fc1Bay, 18, {0x01, 0x00, 0x00, 0x00, 0x05});
    writeBlock(fc1Bay, 15, fc1ResponseShowing(0x40));
    const std::size_t from = mark();
    clock_->take();
    ASSERT_EQ(fc_modifyServices(session_.get(), fc1Bay, 1), 0);
    EXPECT_EQ(readBlock(fc1Bay, 18, 5), (std::vector<unsigned char>{0x09, 0, 0, 0, 0x05}));
    EXPECT_EQ(ferlo(fc1Bay)["appliedServices"], 0x09);
    EXPECT_EQ(clock_->take().front(), 10000) << "the module is given time to apply the block";

    ASSERT_EQ(fc_modifyServices(session_.get(), fc1Bay, 0), 0);
    EXPECT_EQ(readBlock(fc1Bay, 18, 5), (std::vector<unsigned char>{0x01, 0, 0, 0, 0x05}));
    EXPECT_EQ(ferlo(fc1Bay)["appliedServices"], 0x01);
    // Both switches go with the fixed id 1.
    const std::vector<std::string> commands = writesTo(from, 14);
    EXPECT_EQ(commands, std::vector<std::string>(2, "0101000900000000"));
    EXPECT_TRUE(logged("Successfully modified the services on Bay 7"));
}

TEST_F(FirstGeneration, UnreadableServicesBlockIsRebuilt)
{
    writeBlock(fc1Bay, 18, {0x01, 0x02, 0x03, 0x04, 0x05});
    ferlo(fc1Bay, {{"fault", "nonHexAnswer"}, {"block", 18}});
    const std::size_t from = mark();
    ASSERT_EQ(fc_modifyServices(session_.get(), fc1Bay, 1), 0);
    EXPECT_EQ(writesTo(from, 18), std::vector<std::string>{"1800000000"});
    EXPECT_TRUE(logged("Failed to read the Ferlo block"));
}

TEST_F(FirstGeneration, ProgressReadTo100)
{
    // The module holds at 40 % until the program has read it there, and
    // only then goes on: the update is followed while it runs, however fast
    // scaled time passes against the real time of a block exchange.
    ferlo(fc1Bay, {{"progressStepSeconds", 60}, {"progressLimit", 40}});
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_START_FIRMWARE_UPDATE), 0);
    int percent = -1;
    int result = -1;
    std::thread reader([this, &percent, &result] {
        result = fc_get_update_progress(session_.get(), fc1Bay, &percent);
    });
    for (int wait = 0; wait < 1200 && !logged("Update progress = 40 on bay 7"); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ferlo(fc1Bay, {{"progressLimit", 100}});
    reader.join();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(percent, 100);
    EXPECT_TRUE(logged("Update progress = 40 on bay 7"));
    EXPECT_TRUE(logged("Update progress = 100 on bay 7"));
    const std::string text = log();
    std::size_t readings = 0;
    for (std::size_t at = text.find("Update progress = "); at != std::string::npos;
         at = text.find("Update progress = ", at + 1)) {
        ++readings;
    }
    EXPECT_GE(readings, 2u) << "the update was followed while it ran";
}

TEST_F(FirstGeneration, ProgressThatNeverEnds)
{
    ferlo(fc1Bay, {{"progressLimit", 99}});
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_START_FIRMWARE_UPDATE), 0);
    const std::size_t from = mark();
    int percent = -1;
    EXPECT_EQ(fc_get_update_progress(session_.get(), fc1Bay, &percent), 230);
    EXPECT_EQ(percent, 99);
    EXPECT_EQ(readsOf(from, 17), 180u);
}

TEST_F(FirstGeneration, ResetBootsTheNewRevisionOnlyOnTheResetItNeeds)
{
    ferlo(fc1Bay, {{"newRevision", "1.09"}, {"newBuild", "b109"}, {"hardResetRequired", true}});
    ASSERT_EQ(fc_runCommand(session_.get(), fc1Bay, FC_START_FIRMWARE_UPDATE), 0);
    int percent = 0;
    ASSERT_EQ(fc_get_update_progress(session_.get(), fc1Bay, &percent), 0);
    const auto reset = [this](int code) {
        int previous = 0;
        EXPECT_EQ(fc_get_previous_cmdID(session_.get(), fc1Bay, &previous), 0);
        const int id = fcNextCommandId(previous);
        EXPECT_EQ(fc_execCommand(session_.get(), fc1Bay, id, code), 0);
        int status = -1;
        EXPECT_EQ(fc_poll_command_complete_tmo(session_.get(), fc1Bay, id, &status), 0);
        EXPECT_EQ(status, 0);
        waitBack(fc1Bay);
    };
    std::string before;
    ASSERT_EQ(fw_checkversion(session_.get(), fc1Bay, 16, 16, before), 0);
    reset(FC_RESET_SOFT);
    std::string version;
    ASSERT_EQ(fw_checkversion(session_.get(), fc1Bay, 16, 16, version), 0);
    EXPECT_EQ(version, before) << "a soft reset where a hard one is needed keeps the old image";
    reset(FC_RESET_HARD);
    ASSERT_EQ(fw_checkversion(session_.get(), fc1Bay, 16, 16, version), 0);
    EXPECT_EQ(version, "1.09 b109");
}

TEST_F(FirstGeneration, BadBayTouchesNoBlock)
{
    for (const int wrong : {0, 9}) {
        SCOPED_TRACE(wrong);
        const std::size_t from = mark();
        int out = 0;
        std::string text;
        EXPECT_EQ(fc_execCommand(session_.get(), wrong, 1, FC_INIT_VENDOR_INFO_BLOCKS), 4);
        EXPECT_EQ(fc_get_previous_cmdID(session_.get(), wrong, &out), 4);
        EXPECT_EQ(fc_runCommand(session_.get(), wrong, FC_GET_UPDATE_PROGRESS), 4);
        EXPECT_EQ(fc_poll_command_complete_tmo(session_.get(), wrong, 1, &out), 4);
        EXPECT_EQ(fc_modifyServices(session_.get(), wrong, 1), 4);
        EXPECT_EQ(fc_get_update_progress(session_.get(), wrong, &out), 4);
        EXPECT_EQ(fc_get_image_directory(session_.get(), wrong, &text), 4);
        EXPECT_EQ(set_firmwareLocation(session_.get(), wrong, "127.0.10.60", "a", 21, false), 4);
        EXPECT_EQ(set_ftpCredentials(session_.get(), wrong, "u", SecureBuffer("p")), 4);
        EXPECT_TRUE(blockEvents(from).empty());
        EXPECT_TRUE(logged("Invalid bay number: " + std::to_string(wrong)));
    }
}

} // namespace
} // namespace tavu::test
