// The run's take-back of the domain-manager pair to automatic roles against
// the farm's modules: a module that takes connections and never answers
// holds it no longer than the module's limit, whatever its handshake and
// command limits, and its partner is set back all the same.
#include "EnetLab.h"
#include "PeerTimeouts.h"
#include "Update/PairRoles.h"

#include <chrono>
#include <gtest/gtest.h>

namespace tavu::test {
namespace {

class PairRolesLab : public EnetLabTest {
protected:
    void SetUp() override
    {
        EnetLabTest::SetUp();
        // The wait for the primary reads the bays through the Bayward.
        enclosure_->bwSession = std::move(openEnclosure()->bwSession);
        ASSERT_NE(enclosure_->bwSession, nullptr);
    }
};

TEST_F(PairRolesLab, AModuleThatNeverAnswersHoldsTheTakeBackNoLongerThanItsLimit)
{
    // The pair as an update left it: both configured slave. Bay 1 then
    // takes every connection and says nothing.
    for (const int index : {0, 1}) {
        setState("/enclosures/0/modules/" + std::to_string(index) + "/cli/configZvmMode",
                 "slave");
    }
    const std::size_t heldBefore =
        farmSshEvents(moduleAddress(1), {{"event", "handshakeHeld"}}).size();
    control({{"command", "moduleFault"},
             {"kind", "stallHandshake"},
             {"address", moduleAddress(1)},
             {"holdMs", 600000},
             {"count", 100}});
    // Each try gives up on the silent handshake after 2 s: ten of them
    // with their pauses would take over 25 s; the module's 3 s allow two.
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(2));
    PairRoles roles(std::chrono::seconds(3));
    roles.arm(*enclosure_, 1);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 139);
    const auto took = std::chrono::steady_clock::now() - started;

    const auto held = farmSshEventsAtLeast(moduleAddress(1), {{"event", "handshakeHeld"}},
                                           heldBefore + 1);
    EXPECT_GE(held.size(), heldBefore + 1) << "the module held the take-back's handshake";
    EXPECT_LE(held.size(), heldBefore + 2) << "tries started after the module's limit";
    EXPECT_LT(took, std::chrono::seconds(15));
    // Bay 2 was set back and, beside a partner configured slave, took the
    // domain over.
    EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
    EXPECT_EQ(moduleCli(1)["configZvmMode"], "slave");
    EXPECT_EQ(farmState()["domain"]["primary"]["bay"], 2);
    const std::vector<std::string> errors = roles.runErrors();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[1], "Modules left in slave mode: SIM10ENC:1");
    EXPECT_EQ(roles.runErrorResult(), 139);
}

} // namespace
} // namespace tavu::test
