// A program's start-up against a Bayward while an update runs against it from
// this machine: that run's temporary user must stay as it is.
#include "../enclosure/EnclosureFixtures.h"
#include "Operations/LibraryStartup.h"
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "ProcessServices.h"
#include "TavuContext.h"

#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

constexpr const char* kRefusal = "Another firmware update operation is already running for this BW.";

TEST(BaywardInit, RefusedBeforeAnyCallWhileAnUpdateHoldsTheBaywardsLock)
{
    struct Case {
        const char* name;
        const char* held;    // the address whose update lock another run holds
        const char* address; // the address this start-up is given
        bool refused;
    };
    // Nothing listens on these loopback addresses: a start-up that is not
    // refused tries the Bayward and fails on its own account.
    const Case cases[] = {
        {"an update against the same address", "127.0.99.7", "127.0.99.7", true},
        {"an update against another Bayward", "127.0.99.8", "127.0.99.7", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapturedLog log;
        int error = 0;
        ASSERT_EQ(tavu::platform::acquireUpdateMutex(c.held, error), tavu::platform::kOk);
        TavuContext context;
        for (int i = 0; i < 4; ++i) {
            context.enclosures.push_back(std::make_unique<EnclosureInfo_t>());
        }
        const int result = tavuInitBW(&context, c.address, "Administrator",
                                      SecureBuffer("operator-secret"));
        releaseUpdateMutex();
        if (c.refused) {
            EXPECT_EQ(result, 135);
            EXPECT_TRUE(log.contains(kRefusal)) << log.text();
            EXPECT_TRUE(
                log.contains("Please wait until all other instances are completed and try again."));
            // Nothing was asked of the Bayward, so clean-up has nothing to undo.
            EXPECT_EQ(context.enclosures[0]->bwSession, nullptr);
            EXPECT_TRUE(context.bwUser.empty());
            EXPECT_FALSE(context.bwInitialised);
        } else {
            EXPECT_NE(result, 0);
            EXPECT_NE(result, 135);
            EXPECT_FALSE(log.contains(kRefusal)) << log.text();
        }
    }
}

} // namespace
