// The interface's power switch and its report of the multi-domain manager:
// what they refuse before reaching the Bayward, and what they hand on.
#include "../enclosure/EnclosureFixtures.h"
#include "Operations/TavuOperations.h"
#include "TavuContext.h"

#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

struct Signed {
    TavuOperations iface;
    TavuContext* context = nullptr;

    Signed()
    {
        auto owned = std::make_unique<TavuContext>();
        owned->bwSessionKey = "key";
        owned->bwInitialised = true;
        owned->enclosures.push_back(makeEnclosure("S1", 8, {bay(1)}));
        context = owned.get();
        iface.adoptContext(std::move(owned));
    }
    ~Signed() { (void)iface.releaseContext(); }
};

} // namespace

TEST(ControlOperations, PowerSwitchRefusalsComeBeforeTheBayward)
{
    CapturedLog log;
    struct Case {
        const char* name;
        const char* moduleId;
        int operation;
        void (*session)(TavuContext&);
        int result;
        const char* logged;
    };
    const Case cases[] = {
        {"staged off is no operation of the switch", "S1:1", 4, [](TavuContext&) {}, 4,
         "Unsupported power operation 4"},
        {"an operation is checked before the session", "S1:1", 0,
         [](TavuContext& c) { c.bwSessionKey.clear(); }, 4, "Unsupported power operation 0"},
        {"no Bayward session", "S1:1", 2, [](TavuContext& c) { c.bwSessionKey.clear(); }, 27,
         nullptr},
        {"Bayward not initialised", "S1:1", 3, [](TavuContext& c) { c.bwInitialised = false; }, 9,
         nullptr},
        // Bay 1 of the target enclosure must not be switched for another
        // enclosure's module.
        {"a module of another enclosure", "S2:1", 5, [](TavuContext&) {}, 133,
         "Module id S2:1 names no module of enclosure S1"},
        {"no enclosure part", ":1", 2, [](TavuContext&) {}, 133, nullptr},
        // Handed on: the switch itself refuses the bay.
        {"a bay outside the enclosure", "S1:9", 2, [](TavuContext&) {}, 4, "Invalid bay number: 9"},
        {"no bay part", "S1", 2, [](TavuContext&) {}, 4, "Invalid bay number: -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Signed target;
        c.session(*target.context);
        EXPECT_EQ(target.iface.interconnectPowerControl(c.moduleId, c.operation), c.result);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
    }
}

TEST(ControlOperations, ZvemInfoFromTheContext)
{
    struct Case {
        int zvemMode;
        bool managed;
    };
    const Case cases[] = {
        {ZVEM_LOCKED_MAINTAINED, true},     {ZVEM_UNLOCKED, false},
        {ZVEM_FIRMWARE_MAINTENANCE, false}, {ZVEM_DOMAIN_MAINTENANCE, false},
        {ZVEM_NOT_DETERMINED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zvemMode);
        Signed target;
        target.context->zvemMode = c.zvemMode;
        target.context->externalManager = "zvem.example.test";
        ZvemInfo info;
        info.externalManager = "stale";
        EXPECT_EQ(target.iface.getZvemInfo(info), 0);
        EXPECT_EQ(info.managedByZvem, c.managed);
        EXPECT_EQ(info.externalManager, "zvem.example.test");
    }
    Signed target;
    ZvemInfo info;
    target.context->bwInitialised = false;
    EXPECT_EQ(target.iface.getZvemInfo(info), 9);
    target.context->bwSessionKey.clear();
    EXPECT_EQ(target.iface.getZvemInfo(info), 27);
}
