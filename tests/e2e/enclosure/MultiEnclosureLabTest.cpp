// A domain of two enclosures: the named enclosure finds the domain run by
// several enclosures, opens a session to the other one's active Bayward,
// works there as the temporary user and reads its bays; and every way the
// other Bayward can fail or be another run's, with no temporary user left
// behind.
#include "../../unit/OtherProcessLock.h"
#include "DomainLab.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/MultiEnclosure.h"
#include "Platform/Result.h"
#include "Platform/UpdateMutex.h"
#include "TavuInit.h"

#include <algorithm>

namespace tavu::test {
namespace {

constexpr const char* kRemoteActive = "127.0.20.2";
constexpr const char* kRemoteStandby = "127.0.20.3";

class DomainPair : public DomainLabTest {
protected:
    void TearDown() override
    {
        setState("/enclosures/1/baywards/0/role", "ACTIVE");
        setState("/enclosures/1/baywards/1/role", "STANDBY");
        DomainLabTest::TearDown();
    }

    static bool hasTemporaryUser(int index)
    {
        const std::vector<std::string> users = bwUsers(index);
        return std::find(users.begin(), users.end(), "zvmuser-tavu") != users.end();
    }

    // The library's clean-up of every enclosure of the context.
    static void cleanUp(TavuContext& context)
    {
        for (auto& enclosure : context.enclosures) {
            if (enclosure->bwSession != nullptr) {
                (void)tavuCleanUp(context.bwPassword, enclosure.get(), context.bwUser, true);
            }
        }
    }

    // Cleans up the remote records and puts fresh ones in their place, so
    // one read of the named enclosure serves several gatherings.
    static void resetRemote(TavuContext& context)
    {
        for (std::size_t i = 1; i < context.enclosures.size(); ++i) {
            auto& enclosure = context.enclosures[i];
            if (enclosure != nullptr && enclosure->bwSession != nullptr) {
                (void)tavuCleanUp(context.bwPassword, enclosure.get(), context.bwUser, true);
            }
            enclosure = std::make_unique<EnclosureInfo_t>();
        }
        context.multiEnclosure = false;
    }

    static void failRemote(const std::string& operation, const char* address = kRemoteActive)
    {
        control({{"command", "fault"},
                 {"service", "bayward"},
                 {"operation", operation},
                 {"address", address},
                 {"code", "SOAP-ENV:Receiver"},
                 {"reason", "busy"},
                 {"count", 1}});
    }
};

TEST_F(DomainPair, GathersTheOtherEnclosure)
{
    auto context = makeContext();
    ASSERT_TRUE(context->enclosures[0]->primary);
    ASSERT_EQ(context->zvmVersion, "4.30");

    // First while another run on this machine works on the other
    // enclosure's Bayward, under the address the domain manager names for
    // it, that address written another way, or another address that Bayward
    // reports for itself: refused before our user is added there, asked
    // through no further module, and nothing of ours is left there.
    struct Held {
        const char* name;
        const char* address; // the other run's
    };
    const Held held[] = {
        {"its address", kRemoteActive},
        {"its address in the IPv4-mapped spelling", "::ffff:127.0.20.2"},
        {"another address it reports", "0:0::1"},
    };
    setState("/enclosures/1/baywards/0/extraData", nlohmann::json::array({"::1/128"}));
    for (const Held& h : held) {
        SCOPED_TRACE(h.name);
        // Another run on this machine, with its own temporary user there.
        OtherProcessLock other([&h] {
            int error = 0;
            return platform::acquireBaywardLock(h.address, error);
        });
        ASSERT_TRUE(other.holds());
        const std::size_t mark = journalMark();
        EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 135);
        EXPECT_TRUE(logged("Another firmware update operation is already running for this BW."));
        const std::vector<std::string> asked = soapOperationsSince(mark, "bayward");
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "addUser"), 0);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "userLogIn"), 1) << "tried once";
        EXPECT_FALSE(hasTemporaryUser(1));
        EXPECT_EQ(context->enclosures[1]->bwSession, nullptr);
        EXPECT_FALSE(context->multiEnclosure);
        other.finish('r');
        resetRemote(*context);
        // Nothing of this process's stays locked there.
        OtherProcessLock after([] {
            int error = 0;
            return platform::acquireBaywardLock(kRemoteActive, error);
        });
        EXPECT_TRUE(after.holds());
    }
    setState("/enclosures/1/baywards/0/extraData", nlohmann::json::array());

    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_TRUE(logged("Finding primary enclosure of ME domain "));
    EXPECT_TRUE(logged("Gathering remote enclosure 2 information"));
    EXPECT_TRUE(context->multiEnclosure);
    const EnclosureInfo_t& remote = *context->enclosures[1];
    EXPECT_EQ(remote.serialNumber, "SIM20ENC");
    EXPECT_FALSE(remote.primary);
    ASSERT_NE(remote.bwSession, nullptr);
    EXPECT_EQ(remote.bwSession->address, kRemoteActive);
    EXPECT_EQ(remote.bwSession->loggedInUser, "zvmuser-tavu");
    ASSERT_NE(remote.bays[2], nullptr);
    EXPECT_EQ(remote.bays[2]->moduleType, MODULE_TYPE_ZV_FC3);
    EXPECT_EQ(remote.bays[0]->moduleAddress, "127.0.20.11");
    // The domain has two enclosures: the last two records stay unread.
    EXPECT_EQ(context->enclosures[2]->bwSession, nullptr);
    EXPECT_EQ(context->enclosures[3]->bwSession, nullptr);
    EXPECT_EQ(getPrimaryEnclosure(context->enclosures), context->enclosures[0].get());
    EXPECT_TRUE(hasTemporaryUser(1)) << ::testing::PrintToString(bwUsers(1));

    cleanUp(*context);
    EXPECT_FALSE(hasTemporaryUser(1));
}

TEST_F(DomainPair, ActiveBaywardInTheSecondBay)
{
    setState("/enclosures/1/baywards/0/role", "STANDBY");
    setState("/enclosures/1/baywards/1/role", "ACTIVE");
    auto context = makeContext();
    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_TRUE(logged(std::string("BW at ") + kRemoteActive + " is not Active BW. Trying " +
                       kRemoteStandby));
    ASSERT_NE(context->enclosures[1]->bwSession, nullptr);
    EXPECT_EQ(context->enclosures[1]->bwSession->address, kRemoteStandby);
    EXPECT_EQ(context->enclosures[1]->serialNumber, "SIM20ENC");
    cleanUp(*context);
    EXPECT_FALSE(hasTemporaryUser(1));
}

TEST_F(DomainPair, NoActiveBaywardSkipsTheEnclosure)
{
    setState("/enclosures/1/baywards/0/role", "STANDBY");
    auto context = makeContext();
    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_TRUE(logged("Could not initialize BW in bay 2"));
    EXPECT_FALSE(context->multiEnclosure);
    EXPECT_FALSE(hasTemporaryUser(1));
    cleanUp(*context);
}

TEST_F(DomainPair, AddressesUnknownSkipsTheEnclosure)
{
    // Both address queries fail for the second enclosure: from 4.10 on the
    // managed-objects query is asked after the enclosure query.
    auto context = makeContext();
    const std::size_t from = journalMark();
    for (const char* operation : {"showEnclosure", "showManagedObjects"}) {
        control({{"command", "fault"},
                 {"service", "zvm"},
                 {"operation", operation},
                 {"reason", "busy"},
                 {"count", 1}});
    }
    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_FALSE(context->multiEnclosure);
    EXPECT_EQ(context->enclosures[1]->bwSession, nullptr);
    const std::vector<std::string> operations = soapOperationsSince(from);
    EXPECT_EQ(count(operations, "addUser"), 0U);

    // Below 4.10 only the enclosure query is asked.
    resetRemote(*context);
    context->zvmVersion = "4.00";
    const std::size_t mark = journalMark();
    EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
    EXPECT_EQ(count(soapOperationsSince(mark), "showManagedObjects"), 0U);
    cleanUp(*context);
}

// Each step on the remote Bayward that stops the gathering: the caller sees
// the failure and no temporary user stays on that Bayward.
TEST_F(DomainPair, RemoteBaywardFailingAtEachStep)
{
    const struct {
        const char* operation;
        const char* message;
    } steps[] = {
        {"addUser", "Failed to add ZVM User"},
        {"setUserBayAcl", "Failed to add ZVM User"},
        {"addUserBayAccess", "Failed to add ZVM User"},
    };
    auto context = makeContext();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.operation);
        resetRemote(*context);
        failRemote(step.operation);
        EXPECT_NE(gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin,
                                         SecureBuffer(kZvmAdminPassword)),
                  0);
        EXPECT_TRUE(logged(step.message));
        EXPECT_FALSE(hasTemporaryUser(1));
        EXPECT_EQ(context->enclosures[1]->bwSession, nullptr);
        resetRemote(*context);
        EXPECT_FALSE(hasTemporaryUser(1));
        control({{"command", "clearFaults"}});
    }
    cleanUp(*context);
}

// The re-login as the temporary user fails: planted once the user exists.
TEST_F(DomainPair, ReloginFailureRemovesTheUser)
{
    auto context = makeContext();
    RemoteEnclosureSteps steps = defaultRemoteEnclosureSteps();
    steps.connect = [](TavuContext& c, const std::string& address, int index) {
        const int result = defaultRemoteEnclosureSteps().connect(c, address, index);
        // The operator's login is done: the next login there is the
        // temporary user's.
        failRemote("userLogIn");
        return result;
    };
    EXPECT_NE(gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin,
                                     SecureBuffer(kZvmAdminPassword), steps),
              0);
    // Through the detection, the failure is what the caller sees as well.
    resetRemote(*context);
    EXPECT_NE(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword), steps), 0);
    EXPECT_FALSE(hasTemporaryUser(1));
    EXPECT_TRUE(logged("Failed to login with ZVM User"));
    EXPECT_FALSE(hasTemporaryUser(1));
    cleanUp(*context);
    EXPECT_FALSE(hasTemporaryUser(1));
}

// The keys of the Baywards' sessions the simulator still holds (a session
// that timed out stays listed until it is used again).
std::vector<std::string> bwSessionKeys()
{
    std::vector<std::string> keys;
    const nlohmann::json answer = control({{"command", "sessions"}});
    for (const auto& session : answer["sessions"]) {
        if (session["service"] == "bayward") {
            keys.push_back(session["key"].get<std::string>());
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void expireBwSessions(int enclosure)
{
    nlohmann::json request{{"command", "expireSessions"}, {"service", "bayward"}};
    if (enclosure >= 0) {
        request["enclosure"] = enclosure;
    }
    control(request);
}

// A Bayward session that expires at any point of a run, as a slow run on
// scaled time lets it: while an enclosure is worked on, while the other
// enclosure is gathered, after the gathering, before the clean-up. The work
// goes on, the temporary user goes from both Baywards, and every session we
// opened is logged out or gone.
TEST_F(DomainPair, ExpiredSessionsLeaveNoTemporaryUserNorSession)
{
    enum class Point { DuringWork, DuringGathering, AfterGathering, BeforeCleanUp };
    const struct {
        const char* name;
        Point point;
    } points[] = {
        {"the first enclosure's session, during the work on it", Point::DuringWork},
        {"the first enclosure's session, while the second is gathered", Point::DuringGathering},
        {"the second enclosure's session, after its gathering", Point::AfterGathering},
        {"every session, before the clean-up", Point::BeforeCleanUp},
    };
    for (const auto& at : points) {
        SCOPED_TRACE(at.name);
        const std::vector<std::string> before = bwSessionKeys();
        auto context = makeContext();
        // The first enclosure as the library's start-up leaves it.
        bw_info_t* first = context->enclosures[0]->bwSession.get();
        ASSERT_EQ(addZvmUser(first), 0);
        ASSERT_EQ(reloginBw(first), 0);
        if (at.point == Point::DuringWork) {
            expireBwSessions(0);
            EXPECT_EQ(validateBwState(context->enclosures[0].get()), 0);
            EXPECT_EQ(first->loggedInUser, "zvmuser-tavu");
        }
        RemoteEnclosureSteps steps = defaultRemoteEnclosureSteps();
        steps.initialise = [&at](EnclosureInfo_t& enclosure) {
            if (at.point == Point::DuringGathering) {
                expireBwSessions(0);
            }
            const int result = defaultRemoteEnclosureSteps().initialise(enclosure);
            if (at.point == Point::AfterGathering) {
                expireBwSessions(1);
            }
            return result;
        };
        EXPECT_EQ(gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin,
                                         SecureBuffer(kZvmAdminPassword), steps),
                  0);
        EXPECT_TRUE(hasTemporaryUser(0));
        EXPECT_TRUE(hasTemporaryUser(1));
        if (at.point == Point::BeforeCleanUp) {
            expireBwSessions(-1);
        }
        cleanUp(*context);
        EXPECT_FALSE(hasTemporaryUser(0)) << ::testing::PrintToString(bwUsers(0));
        EXPECT_FALSE(hasTemporaryUser(1)) << ::testing::PrintToString(bwUsers(1));
        for (const std::string& key : bwSessionKeys()) {
            EXPECT_TRUE(std::binary_search(before.begin(), before.end(), key))
                << "session " << key << " left open";
        }
    }
}

// A list without the second entry stops the gathering: a failure.
TEST_F(DomainPair, MissingListEntryIsAFailure)
{
    auto context = makeContext();
    context->enclosures[1].reset();
    std::string address;
    EXPECT_EQ(
        gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)),
        4);
    EXPECT_TRUE(logged("Could not find remote enclosure 2"));
    context->enclosures.resize(1);
    EXPECT_EQ(
        gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)),
        0)
        << "a list of one enclosure needs nothing more";
    cleanUp(*context);
}

TEST_F(DomainPair, SubordinateEnclosureIsRefused)
{
    auto context = makeContext();
    // Named the second enclosure: it holds no module in the primary role.
    context->enclosures[0] = inventory(kRemoteActive);
    context->enclosures[0]->primary = true;
    EXPECT_EQ(
        gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)),
        84);
    EXPECT_TRUE(logged("Primary ZVM is not on this enclosure."));
    context->enclosures[0]->primary = false;
    EXPECT_EQ(
        gatherRemoteEnclosures(*context, kZvmManager, kZvmAdmin, SecureBuffer(kZvmAdminPassword)),
        85);
    cleanUp(*context);
}

} // namespace
} // namespace tavu::test
