// The Ethernet activation and the configuration-sync check on the roads that
// end before any module is reached: a context that names no bay, a bay
// without a record, a run without a primary enclosure or without a known
// primary domain manager, bays that the check must not examine. What they
// do with real modules is the enclosure labs' part.
#include "EnetActivation.h"

#include "ActivationGroups.h"
#include "EnclosureFixtures.h"
#include "ZvmConfigSync.h"

#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

class EnetActivation : public ::testing::Test {
protected:
    CapturedLog log_;
    std::unique_ptr<EnclosureInfo_t> enclosure_ =
        makeEnclosure("ABC1234", 4, {bay(1), bay(2), bay(3), bay(4)});
};

} // namespace

TEST_F(EnetActivation, AContextWithoutABayIsRefusedWithoutTakingTheLock)
{
    struct Case {
        const char* name;
        bool withEnclosure;
        int bayNumber;
        const char* line;
    };
    const Case cases[] = {
        {"no enclosure", false, 1, "Invalid enclosure pointer"},
        {"bay 0", true, 0, "[ABC1234:0] Invalid bay number"},
        {"bay 9", true, 9, "[ABC1234:9] Invalid bay number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool direct : {true, false}) {
            ModuleUpdateContext context;
            context.enclosure = c.withEnclosure ? enclosure_.get() : nullptr;
            context.bayNumber = c.bayNumber;
            if (direct) {
                EXPECT_EQ(zvenetActivateFwThread(&context), 1);
            } else {
                // The body that the activation groups run for Ethernet modules.
                activationBodies().enet(context);
            }
            EXPECT_EQ(context.result.load(), 4);
            EXPECT_EQ(context.running, 0);
            EXPECT_EQ(context.lock.holder(), ModuleLock::Holder::none);
            EXPECT_TRUE(log_.contains(c.line)) << log_.text();
        }
    }
}

TEST_F(EnetActivation, VerificationNeedsABayWithARecord)
{
    EXPECT_EQ(verifyEnetActivation(enclosure_.get(), 9, nullptr), 4);
    EXPECT_TRUE(log_.contains("Invalid bay number: 9"));
    enclosure_->bays[2].reset();
    EXPECT_EQ(verifyEnetActivation(enclosure_.get(), 3, nullptr), 4);
    EXPECT_TRUE(log_.contains("bay is null!!"));
    EXPECT_EQ(enclosure_->bays[2], nullptr);
    EXPECT_FALSE(log_.contains("Module is resetting"));
}

// What a restarted module must read back to count as running the package's
// firmware: what the comparison with the package told apart before the update
// (version and build) must now agree.
TEST(EnetActivationFirmware, RunsThePackageImagesVersionAndBuild)
{
    struct Case {
        const char* running; // the module's firmware text: version, blank, build
        const char* version; // the package image's
        const char* build;
        bool runs;
    };
    const Case cases[] = {
        {"4.50 B4.50", "4.50", "B4.50", true},
        {"04.50.0 B4.50", "4.50.00", "B4.50", true},
        {"4.5 B4.50", "4.50", "B4.50", false},
        // Back on its previous image of an older version, or of the same
        // version with its previous build.
        {"4.45 2026-01-05", "4.50", "B4.50", false},
        {"4.45 2026-01-05", "4.45", "B4.45", false},
        {"4.45 2026-01-05", "4.45", "2026-01-05", true},
        // The build is a text: another spelling is another build.
        {"4.45 b4.45", "4.45", "B4.45", false},
        {"4.45 B4.45 ", "4.45", "B4.45", false},
        {"4.45", "4.45", "B4.45", false},
        {"", "4.45", "B4.45", false},
        // A package image without a build: its version alone.
        {"4.45 2026-01-05", "4.45", "", true},
        {"4.40 2026-01-05", "4.45", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.running + "' against " + c.version + " '" + c.build +
                     "'");
        ImageInfo image;
        image.version = c.version;
        image.build = c.build;
        EXPECT_EQ(runsPackageFirmware(c.running, image), c.runs);
    }
}

TEST_F(EnetActivation, SyncCheckNeedsThePrimaryEnclosureAndItsDomainManager)
{
    EXPECT_EQ(checkZvmConfigSync({}, false), 85);
    EXPECT_EQ(checkZvmConfigSync({enclosure_.get()}, false), 85);
    EXPECT_TRUE(log_.contains("Unable to find Primary Enclosure"));

    // A primary enclosure that knows no primary module, or one without a
    // version: nothing can be judged, and the domain is not in sync.
    enclosure_->primary = true;
    EXPECT_EQ(checkZvmConfigSync({enclosure_.get()}, false), 150);
    EXPECT_TRUE(log_.contains("Unable to find Primary ZVM Version"));
    EXPECT_TRUE(log_.contains("[ABC1234] ZVM configurations are not in sync"));
    enclosure_->primaryModuleIndex = 0;
    EXPECT_EQ(getModuleConfigState(enclosure_.get(), enclosure_.get(), false), 150);
}

TEST_F(EnetActivation, SyncCheckExaminesOnlyModulesItCanRead)
{
    // Each bay fails one condition of the examination. None may be read (a
    // read would fail: no module has an address or a Bayward behind it), so
    // none can make the check fail.
    auto other = makeEnclosure(
        "XYZ9", 8, {bay(1, MODULE_TYPE_ZV_ENET, 2), bay(2), bay(3, MODULE_TYPE_ZV_FC2), bay(4)});
    for (EnclosureInfo_t* enclosure : {enclosure_.get(), other.get()}) {
        for (auto& slot : enclosure->bays) {
            if (slot != nullptr) {
                slot->moduleInfoAvailable = 1;
                slot->powerState = 2;
            }
        }
    }
    other->bays[1]->moduleInfoAvailable = 0; // bay 2: no contact
    other->bays[3]->powerState = 3;          // bay 4: off
    enclosure_->primary = true;
    enclosure_->primaryModuleIndex = 0;
    enclosure_->bays[0]->firmwareRevision = "4.45";
    // The primary enclosure's modules are out of reach as well: bays 1 and 3
    // without contact, 2 and 4 switched off.
    enclosure_->bays[0]->moduleInfoAvailable = 0;
    enclosure_->bays[2]->moduleInfoAvailable = 0;
    for (const int even : {1, 3}) {
        enclosure_->bays[static_cast<std::size_t>(even)]->powerState = 3;
    }
    for (const bool oddSide : {false, true}) {
        EXPECT_EQ(checkZvmConfigSync({enclosure_.get(), other.get()}, oddSide), 0);
    }
    EXPECT_FALSE(log_.contains("Failed to read Enet Information")) << log_.text();
    EXPECT_FALSE(log_.contains("configured by ZVM")) << log_.text();
}
