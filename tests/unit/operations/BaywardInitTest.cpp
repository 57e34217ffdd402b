// A program's start-up against a Bayward while another run works on it from
// this machine (its update running, or still before it): that run's
// temporary user must stay as it is.
#include "../OtherProcessLock.h"
#include "../enclosure/EnclosureFixtures.h"
#include "Operations/LibraryStartup.h"
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "ProcessServices.h"
#include "TavuContext.h"

#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavu::test;

namespace {

constexpr const char* kRefusal = "Another firmware update operation is already running for this BW.";

// Whether another process is refused the Bayward lock of the address.
bool baywardLockedForOthers(const std::string& address)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        int error = 0;
        ::_exit(tavu::platform::acquireBaywardLock(address, error) == tavu::platform::kBusy ? 0
                                                                                            : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(BaywardInit, RefusedBeforeAnyCallWhileAnotherRunHoldsTheBayward)
{
    struct Case {
        const char* name;
        bool update;         // the other run holds the update lock, else the Bayward lock
        const char* held;    // the address whose lock another run holds
        const char* address; // the address this start-up is given
        bool refused;
    };
    // Nothing listens on these loopback addresses: a start-up that is not
    // refused tries the Bayward and fails on its own account.
    const Case cases[] = {
        {"an update against the same address", true, "127.0.99.7", "127.0.99.7", true},
        {"an update against another Bayward", true, "127.0.99.8", "127.0.99.7", false},
        {"a run still before its update", false, "127.0.99.7", "127.0.99.7", true},
        {"a run before its update on another Bayward", false, "127.0.99.8", "127.0.99.7", false},
        // The same Bayward, its address written another way.
        {"an update against the address in its IPv4-mapped spelling", true, "127.0.99.7",
         "::ffff:127.0.99.7", true},
        {"a run before its update, given the IPv4-mapped spelling", false, "::ffff:127.0.99.7",
         "127.0.99.7", true},
        {"a run before its update, given another IPv6 spelling", false, "::ffff:7f00:6307",
         "0:0:0:0:0:FFFF:127.0.99.7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapturedLog log;
        // Another run on this machine that holds the update lock or the
        // Bayward lock of an address.
        std::optional<OtherProcessLock> other(std::in_place, [&c] {
            int error = 0;
            return c.update ? tavu::platform::acquireUpdateMutex(c.held, error)
                            : tavu::platform::acquireBaywardLock(c.held, error);
        });
        ASSERT_TRUE(other->holds());
        TavuContext context;
        for (int i = 0; i < 4; ++i) {
            context.enclosures.push_back(std::make_unique<EnclosureInfo_t>());
        }
        const int result = tavuInitBW(&context, c.address, "Administrator",
                                      SecureBuffer("operator-secret"));
        other.reset();
        // Once the other run is gone: the start-up keeps others away from its
        // Bayward until its clean-up, failed or not; a refused one took nothing.
        EXPECT_EQ(baywardLockedForOthers(c.address), !c.refused);
        releaseBaywardLocks();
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
