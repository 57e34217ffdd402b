#include "ApiRecords.h"
#include "EnclosureRecords.h"
#include "Update/UpdateContext.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

TEST(Records, FreshModuleIsUndecidedAndOfNoType)
{
    const ModuleInfo module;
    EXPECT_EQ(module.moduleType, MODULE_TYPE_NONE);
    EXPECT_EQ(module.updateDecision, 7);
    EXPECT_EQ(module.presence, 2);
    EXPECT_EQ(module.ipConnectivity, 2);
    EXPECT_EQ(module.checkpointState, 2);
    EXPECT_EQ(module.zvmRole, 5);
    EXPECT_EQ(module.chassisKind, 2);
    EXPECT_FALSE(module.selected);
    for (const FirmwareComponent* component : {&module.currentFirmware, &module.packageFirmware}) {
        EXPECT_TRUE(component->version.empty());
        EXPECT_TRUE(component->build.empty());
        EXPECT_EQ(component->major, 0);
        EXPECT_EQ(component->minor, 0);
        EXPECT_FALSE(component->fipsCompliant);
    }
}

TEST(Records, FreshBayHasNoResultYet)
{
    const BayInfo_t bay;
    EXPECT_EQ(bay.presence, 1);
    EXPECT_EQ(bay.powerState, 1);
    EXPECT_EQ(bay.operationalStatus, 0);
    EXPECT_EQ(bay.updateThreadStatus, 1);
    EXPECT_EQ(bay.ipv6AddressKind, 11);
    EXPECT_EQ(bay.update_result, 0);
    EXPECT_EQ(bay.updateState, UPDATE_STATE_NONE);
    EXPECT_EQ(bay.updateContext, nullptr);
    EXPECT_FALSE(bay.toBeUpdated);
}

// A bay's update thread reports while the main thread polls: every poll sees
// whole values, never a text half replaced. ThreadSanitizer runs this too.
TEST(Records, ProgressIsReadWholeWhileItIsWritten)
{
    BayInfo_t bay;
    const std::string texts[] = {"Transferring image", "Applying the new firmware image now", ""};
    constexpr int rounds = 20000;
    std::thread writer([&bay, &texts]() {
        for (int i = 1; i <= rounds; ++i) {
            bay.resultText.set(texts[i % 3]);
            bay.percent = i % 101;
            bay.updateState = i == rounds ? UPDATE_STATE_SUCCESS : UPDATE_STATE_UPDATING;
        }
    });
    bool finished = false;
    for (int poll = 0; poll < rounds && !finished; ++poll) {
        const std::string text = bay.resultText.get();
        EXPECT_TRUE(text == texts[0] || text == texts[1] || text == texts[2]) << text;
        EXPECT_LE(bay.percent.load(), 100);
        finished = bay.updateState == UPDATE_STATE_SUCCESS;
    }
    writer.join();
    EXPECT_EQ(bay.resultText.get(), texts[rounds % 3]);
    EXPECT_EQ(bay.updateState, UPDATE_STATE_SUCCESS);
}

TEST(Records, FreshEnclosureKnowsNoDomainModule)
{
    const EnclosureInfo_t enclosure;
    EXPECT_EQ(enclosure.primaryModuleIndex, -1);
    EXPECT_EQ(enclosure.backupModuleIndex, -1);
    EXPECT_EQ(enclosure.bayCount, 0);
    EXPECT_FALSE(enclosure.primary);
}

TEST(Records, UpdateDefaults)
{
    const UpdateOptions options;
    EXPECT_EQ(options.enetOrderOption, 0);
    EXPECT_EQ(options.fcOrderOption, 2);
    EXPECT_EQ(options.enetWaitMinutes, 0);
    EXPECT_EQ(options.fcWaitMinutes, 0);
    EXPECT_EQ(options.ftpPortFirst, 1024);
    EXPECT_EQ(options.ftpPortLast, 65535);
    EXPECT_EQ(options.forceFlags, 0);

    const UpdateMonitorContext monitor;
    EXPECT_EQ(monitor.enetOrder, ACTIVATION_ODD_EVEN);
    EXPECT_EQ(monitor.fcOrder, ACTIVATION_SERIAL);
    EXPECT_EQ(monitor.targetKind, 2);

    ModuleUpdateContext module;
    EXPECT_EQ(module.result, 1);
    EXPECT_EQ(module.running, 0);
    EXPECT_EQ(module.lock.holder(), ModuleLock::Holder::none);
}

// The module lock: held for a thread until it (or a waiter on its behalf)
// gives it up; a late release by a thread whose hold was already given up
// must not free the waiter's hold, and an untaken lock is never given up.
TEST(Records, ModuleLockKnowsItsHolder)
{
    ModuleLock lock;
    lock.releaseThread();
    lock.releaseWaiter();
    EXPECT_EQ(lock.holder(), ModuleLock::Holder::none);

    ASSERT_TRUE(lock.takeForThread());
    EXPECT_FALSE(lock.tryTake());
    EXPECT_FALSE(lock.takeForThread());
    lock.releaseWaiter();
    EXPECT_EQ(lock.holder(), ModuleLock::Holder::thread);

    // Given up on the thread's behalf, then taken by the waiter.
    lock.releaseThread();
    ASSERT_TRUE(lock.tryTake());
    // The stopped thread ends late: the waiter keeps its hold.
    lock.releaseThread();
    EXPECT_EQ(lock.holder(), ModuleLock::Holder::waiter);
    EXPECT_FALSE(lock.takeForThread());
    lock.releaseWaiter();
    EXPECT_EQ(lock.holder(), ModuleLock::Holder::none);
}

} // namespace
