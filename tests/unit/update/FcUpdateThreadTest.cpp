// The Fibre Channel update thread without peers: the road each module kind
// and firmware takes, every check that stops the thread before its module
// is touched, with the code, texts and bay fields it leaves, and the thread
// plugged into a run.
#include "Update/FcUpdateThread.h"

#include "ModuleModels.h"
#include "Package/PackageDescription.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "TempDir.h"
#include "UpdateRunFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tavu::test {
namespace {

TEST(FcUpdateRoad, ChosenByKindAndInstalledVersion)
{
    struct Case {
        int type;
        const char* version;
        FcRoad road;
    };
    const Case cases[] = {
        {MODULE_TYPE_ZV_FC, "1.99", FcRoad::ftp},
        {MODULE_TYPE_ZV_FC, "2.0", FcRoad::sftp},
        {MODULE_TYPE_ZV_FC, "2.00 b1234", FcRoad::sftp},
        {MODULE_TYPE_ZV_FC, " 2.10", FcRoad::sftp},
        {MODULE_TYPE_ZV_FC, "1.1", FcRoad::ftp},
        {MODULE_TYPE_ZV_FC, "", FcRoad::ftp},
        {MODULE_TYPE_ZV_FC, "v2.0", FcRoad::ftp}, // no leading number: reads 0
        {MODULE_TYPE_ZV_FC2, "1.09", FcRoad::ftp},
        {MODULE_TYPE_ZV_FC2, "1.10", FcRoad::scp}, // 1.10 reads 1.1
        {MODULE_TYPE_ZV_FC2, "1.1", FcRoad::scp},
        {MODULE_TYPE_ZV_FC2, "1.04 2025-01-01", FcRoad::ftp},
        {MODULE_TYPE_ZV_FC2, "2.0", FcRoad::scp},
        {MODULE_TYPE_ZV_FC3, "0.5", FcRoad::scp},
        {MODULE_TYPE_ZV_FC3, "", FcRoad::scp},
        {MODULE_TYPE_ZV_ENET, "4.45", FcRoad::none},
        {MODULE_TYPE_ZV_G2ENET, "1.0", FcRoad::none},
        {-1, "1.0", FcRoad::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.version);
        EXPECT_EQ(fcUpdateRoad(c.type, c.version), c.road);
    }
}

// A module thread's record as the run's starter leaves it, for one enclosure
// whose bay 3 holds the module the case describes.
class FcThreadChecks : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }

    // A fresh enclosure, bay and record, as the starter leaves them.
    void prepare()
    {
        std::filesystem::remove(dir_.file("tavu.log"));
        enclosure_.serialNumber = "ENC0042";
        enclosure_.bayCount = 8;
        enclosure_.primary = true;
        auto bay = std::make_unique<BayInfo_t>();
        bay->bayNumber = 3;
        bay->moduleType = MODULE_TYPE_ZV_FC2;
        bay->firmwareRevision = "1.04";
        bay->firmwareVersion = "1.04 100";
        bay->presence = presencePresent;
        bay->powerState = powerOn;
        bay->operationalStatus = 2;
        bay->moduleInfoAvailable = 1;
        bay->okToUpgrade = 1;
        bay->update_result = -1;
        bay->percent = 33;
        enclosure_.bays[2] = std::move(bay);
        images_.resize(2);
        images_[0].moduleType = MODULE_TYPE_ZV_FC2;
        images_[0].version = "1.20";
        images_[0].build = "200";
        images_[1].moduleType = MODULE_TYPE_ZV_ENET;
        images_[1].version = "4.50";
        images_[1].build = "300";
        context_ = std::make_unique<ModuleUpdateContext>();
        context_->bayNumber = 3;
        context_->enclosure = &enclosure_;
        context_->enclosures = {&enclosure_};
        context_->packageImages = &images_;
        context_->options = &options_;
        ASSERT_TRUE(context_->lock.takeForThread());
        context_->running = 1;
    }

    BayInfo_t& bay() { return *enclosure_.bays[2]; }
    std::string log() const
    {
        std::ifstream file(dir_.file("tavu.log"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    TempDir dir_;
    EnclosureInfo_t enclosure_;
    std::vector<ImageInfo> images_;
    UpdateOptions options_;
    std::unique_ptr<ModuleUpdateContext> context_;
};

TEST_F(FcThreadChecks, StopsBeforeTheModuleIsTouched)
{
    struct Case {
        const char* name;
        std::function<void(ModuleUpdateContext&, BayInfo_t&)> arrange;
        int result;
        const char* line;      // logged
        const char* errorText; // "": the bay's text stays as it was
        bool bayWritten;       // the bay's result fields were written
    };
    const Case cases[] = {
        {"no enclosure", [](ModuleUpdateContext& c, BayInfo_t&) { c.enclosure = nullptr; }, 4,
         "Enclosure pointer is NULL!", "", false},
        {"bay 0", [](ModuleUpdateContext& c, BayInfo_t&) { c.bayNumber = 0; }, 4,
         "[ENC0042:0] Invalid bay number", "", false},
        {"bay past the count",
         [](ModuleUpdateContext& c, BayInfo_t&) { c.enclosure->bayCount = 2; }, 4,
         "[ENC0042:3] Invalid bay number", "", false},
        {"powered off", [](ModuleUpdateContext&, BayInfo_t& b) { b.powerState = powerOff; }, 119,
         "[ENC0042:3] Module not present", "Module not present", true},
        {"not upgradable", [](ModuleUpdateContext&, BayInfo_t& b) { b.okToUpgrade = 0; }, 129,
         "[ENC0042:3] Module cannot be upgraded", "Module cannot be upgraded", true},
        {"already at the package's version",
         [](ModuleUpdateContext&, BayInfo_t& b) { b.firmwareVersion = "1.20 200"; }, 116,
         "[ENC0042:3] Update is not Required", "Update not needed", true},
        {"an Ethernet module",
         [](ModuleUpdateContext&, BayInfo_t& b) {
             b.moduleType = MODULE_TYPE_ZV_ENET;
             b.firmwareVersion = "4.45 100";
         },
         17, "[ENC0042:3] Unknown or unsupported FC module type",
         "Unknown or unsupported FC module", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        c.arrange(*context_, bay());
        EXPECT_EQ(zvfcUpdateFwThread(context_.get()), c.result);
        EXPECT_EQ(context_->result.load(), c.result);
        EXPECT_NE(log().find(c.line), std::string::npos) << log();
        if (*c.errorText != '\0') {
            EXPECT_EQ(bay().resultText.get(), c.errorText);
        }
        EXPECT_EQ(bay().update_result.load(), c.bayWritten ? 1 : -1);
        EXPECT_EQ(bay().percent.load(), c.bayWritten ? -1 : 33);
        EXPECT_EQ(bay().updateState.load(), UPDATE_STATE_NONE);
        EXPECT_EQ(log().find("Starting firmware update") != std::string::npos, c.result == 17);
        // The lock is given up, so the monitor's wait ends.
        EXPECT_EQ(context_->lock.holder(), ModuleLock::Holder::none);
    }
}

// Plugged into a run, the thread's outcome reaches the bay through the
// monitor, which can only go on once the thread has given its lock up.
TEST_F(UpdateRunTest, FibreChannelThreadPlugsIntoTheRun)
{
    plugFcUpdateThread(updateEngineHooks());
    makeContext({{3, MODULE_TYPE_ZV_FC, "1.40 1"}});
    // Not powered on: the thread stops before it would reach the module.
    bay(3).presence = presencePresent;
    bay(3).powerState = powerOff;
    ASSERT_EQ(run(ids({3})), 0);
    EXPECT_EQ(bay(3).updateThreadStatus.load(), TAVU_MODULE_NOT_PRESENT);
    EXPECT_EQ(bay(3).update_result.load(), 1);
    EXPECT_EQ(bay(3).resultText.get(), "Module not present");
    EXPECT_TRUE(logged("[ENC0001:3] Module not present")) << log();
    EXPECT_TRUE(context_->updateFinished.load());
}

} // namespace
} // namespace tavu::test
