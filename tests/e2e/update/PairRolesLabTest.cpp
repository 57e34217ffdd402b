// The run's take-back of the domain-manager pair to automatic roles against
// the farm's modules: a module that takes connections and never answers
// holds it no longer than the module's limit, whatever its handshake and
// command limits, and its partner is set back all the same; one that
// answers the set and then holds every session holds the wait for its role
// no longer than the wait's limit.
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

TEST_F(PairRolesLab, AModuleThatHoldsEverySessionAfterItsSetHoldsTheRoleWaitNoLongerThanItsLimit)
{
    // Bay 2 runs the domain and stays configured auto; bay 1, its backup,
    // is the one set first and so the one waited for as the primary, a
    // role it never takes beside a partner that is not configured slave.
    setState("/domain/primary", {{"enclosure", 0}, {"bay", 2}});
    setState("/domain/backup", {{"enclosure", 0}, {"bay", 1}});
    setState("/enclosures/0/modules/0/cli/configZvmMode", "slave");
    const std::size_t heldBefore =
        farmSshEvents(moduleAddress(1), {{"event", "handshakeHeld"}}).size();
    // Every session to bay 1 waits 2.5 s for the module, within the
    // handshake's limit: the set gets through, and so would each reading
    // of the wait, ten of them 1.5 s apart.
    control({{"command", "moduleFault"},
             {"kind", "stallHandshake"},
             {"address", moduleAddress(1)},
             {"holdMs", 2500},
             {"count", 100}});
    const ScopedPeerTimeout handshake(PeerTimeout::SshHandshake, std::chrono::seconds(5));
    PairRoles roles(std::chrono::seconds(30), std::chrono::seconds(2));
    roles.arm(*enclosure_, 1);

    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(roles.takeBack(false), 0);
    const auto took = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(moduleCli(1)["configZvmMode"], "auto");
    EXPECT_EQ(moduleCli(2)["configZvmMode"], "auto");
    // The set's session got through the hold; the first reading's was cut
    // at the wait's limit, and no reading came after it.
    const auto held = farmSshEventsAtLeast(moduleAddress(1), {{"event", "handshakeHeld"}},
                                           heldBefore + 2);
    ASSERT_EQ(held.size(), heldBefore + 2) << "sessions held after the wait's limit";
    EXPECT_EQ(held[heldBefore].value("outcome", ""), "released");
    EXPECT_EQ(held[heldBefore + 1].value("outcome", ""), "clientLeft");
    EXPECT_LT(took, std::chrono::seconds(20));
    EXPECT_TRUE(roles.runErrors().empty());
}

} // namespace
} // namespace tavu::test
