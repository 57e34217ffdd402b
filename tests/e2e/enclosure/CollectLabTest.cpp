// The collect action's files for each target, compared byte for byte with
// what the file format asks for: the endpoint's reply (planted here) with
// its line feeds stored as CR LF, after the command's echo line for the
// domain manager; relative paths land in the start directory.
#include "../../moduleaccess/FarmControl.h"
#include "DomainLab.h"
#include "Enclosure/ZvmCollect.h"
#include "TavuInit.h"

#include <filesystem>

namespace tavu::test {
namespace {

class Collect : public DomainLabTest {
protected:
    void SetUp() override
    {
        DomainLabTest::SetUp();
        start_ = environment("TAVU_SIM_DIR") + "/start";
        work_ = start_ + "/tavu-work";
        std::filesystem::create_directories(work_);
        std::filesystem::create_directories(start_ + "/logs");
        savedStart_ = initialDirectory;
        initialDirectory = start_;
        savedCwd_ = std::filesystem::current_path();
        std::filesystem::current_path(work_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(savedCwd_);
        initialDirectory = savedStart_;
        DomainLabTest::TearDown();
    }

    std::string start_;
    std::string work_;
    std::string savedStart_;
    std::filesystem::path savedCwd_;
};

TEST_F(Collect, EachTarget)
{
    auto context = makeContext();
    context->bwAddress = kActiveBayward;
    const std::string bwReply = "Enclosure SIM10ENC\nBay 1: ZV-G2ENET\n\nend\n";
    const std::string zvmReply = "Domain simdomain\n  enc0 IMPORTED\n";

    // The Bayward and the remote endpoint: "show all", CR LF line ends.
    const struct {
        int target;
        const char* path;
        std::string file;
    } managers[] = {
        {COLLECT_TARGET_BAYWARD, "bwShowAll.txt", start_ + "/bwShowAll.txt"},
        {COLLECT_TARGET_REMOTE_ENDPOINT, "logs/rmShowAll.txt", start_ + "/logs/rmShowAll.txt"},
        {COLLECT_TARGET_BAYWARD, "./bw2.txt", start_ + "/bw2.txt"},
        {COLLECT_TARGET_BAYWARD, "", start_ + "/abs.txt"}, // absolute, below
    };
    for (const auto& m : managers) {
        SCOPED_TRACE(m.file);
        plantReply(kActiveBayward, "show all", bwReply);
        const std::string path = m.path[0] == '\0' ? m.file : std::string(m.path);
        EXPECT_EQ(collectZvmInfo(m.target, path, *context), 0);
        EXPECT_EQ(fileText(m.file), crlf(bwReply));
    }
    // Nothing landed in the work directory.
    EXPECT_TRUE(std::filesystem::is_empty(work_));

    // The domain manager from firmware 1.30 on: one "show all *".
    plantReply(kZvmManager, "show all *", zvmReply);
    EXPECT_EQ(collectZvmInfo(COLLECT_TARGET_ZVM, "zvmShowAll.txt", *context), 0);
    EXPECT_EQ(fileText(start_ + "/zvmShowAll.txt"), echo("show all *") + crlf(zvmReply));
    EXPECT_TRUE(logged("Completed collecting ZVM information."));

    // Before 1.30: the eight commands, each after its echo line.
    const char* batch[] = {"show enclosure *",    "show domain",    "show network *",
                           "show fabric *",       "show profile *", "show stackinglink",
                           "show interconnect *", "show firmware"};
    std::string expected;
    for (const char* command : batch) {
        const std::string reply = std::string("reply of ") + command + "\nsecond line\n";
        plantReply(kZvmManager, command, reply);
        expected += echo(command) + crlf(reply);
    }
    BayInfo_t& primaryBay = *context->enclosures[0]->bays[0];
    const std::string revision = primaryBay.firmwareRevision;
    primaryBay.firmwareRevision = "1.25";
    EXPECT_EQ(collectZvmInfo(COLLECT_TARGET_ZVM, "zvmOld.txt", *context), 0);
    EXPECT_EQ(fileText(start_ + "/zvmOld.txt"), expected);
    primaryBay.firmwareRevision = revision;
}

TEST_F(Collect, Refusals)
{
    auto context = makeContext();
    context->bwAddress = kActiveBayward;
    EXPECT_EQ(collectZvmInfo(4, "out4.txt", *context), 37);
    EXPECT_FALSE(std::filesystem::exists(start_ + "/out4.txt"));

    // No domain: no domain manager to collect from.
    context->enclosures[0]->zvMode = 0;
    EXPECT_NE(collectZvmInfo(COLLECT_TARGET_ZVM, "zvm.txt", *context), 0);
    EXPECT_FALSE(std::filesystem::exists(start_ + "/zvm.txt"));
    context->enclosures[0]->zvMode = 1;

    // A domain without Ethernet modules: the primary lookup fails with 228.
    std::array<int, maxInterconnectBays> types{};
    for (std::size_t i = 0; i < types.size(); ++i) {
        types[i] = context->enclosures[0]->bays[i]->moduleType;
        context->enclosures[0]->bays[i]->moduleType = MODULE_TYPE_ZV_FC;
    }
    EXPECT_EQ(collectZvmInfo(COLLECT_TARGET_ZVM, "zvm.txt", *context), 228);
    EXPECT_FALSE(std::filesystem::exists(start_ + "/zvm.txt"));
    for (std::size_t i = 0; i < types.size(); ++i) {
        context->enclosures[0]->bays[i]->moduleType = types[i];
    }

    context->enclosures[0]->primary = false;
    EXPECT_EQ(collectZvmInfo(COLLECT_TARGET_BAYWARD, "bw.txt", *context), 85);
    EXPECT_FALSE(std::filesystem::exists(start_ + "/bw.txt"));
}

} // namespace
} // namespace tavu::test
