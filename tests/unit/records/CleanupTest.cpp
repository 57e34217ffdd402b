#include "ScratchRun.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using records_test::bwDouble;
using records_test::fileHasLine;

class CleanUp : public records_test::ScratchRun {};

std::unique_ptr<EnclosureInfo_t> enclosureWithSession(const std::string& loginUser)
{
    auto enclosure = std::make_unique<EnclosureInfo_t>();
    enclosure->bayCount = 8;
    for (auto& bay : enclosure->bays) {
        bay = std::make_unique<BayInfo_t>();
    }
    enclosure->bwSession = records_test::makeSession(loginUser);
    return enclosure;
}

TEST_F(CleanUp, SessionCleanUpRemovesOnlyTheTemporaryUser)
{
    struct Case {
        const char* name;
        bool bwInitialised;
        const char* loginUser;
        std::deque<int> logOut;
        std::deque<int> logIn;
        std::deque<int> remove;
        std::vector<std::string> calls;
        int result;
    };
    const Case cases[] = {
        {"Bayward never initialised", false, "zvmuser-tavu", {}, {}, {}, {}, 0},
        {"operator's own account", true, "Administrator", {}, {}, {}, {"logout"}, 0},
        {"temporary user", true, "zvmuser-tavu", {}, {}, {},
         {"logout", "login operator", "remove zvmuser-tavu", "logout"}, 0},
        {"temporary user of an old Bayward", true, "zvmuser", {}, {}, {},
         {"logout", "login operator", "remove zvmuser", "logout"}, 0},
        {"first logout fails", true, "zvmuser-tavu", {69}, {}, {}, {"logout"}, 69},
        {"operator login fails", true, "zvmuser-tavu", {}, {68}, {}, {"logout", "login operator"},
         68},
        {"removal fails", true, "zvmuser-tavu", {}, {}, {73},
         {"logout", "login operator", "remove zvmuser-tavu", "logout"}, 0},
        {"last logout fails", true, "zvmuser-tavu", {0, 69}, {}, {},
         {"logout", "login operator", "remove zvmuser-tavu", "logout"}, 69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bwDouble().reset();
        bwDouble().logOutResults = c.logOut;
        bwDouble().logInResults = c.logIn;
        bwDouble().removeResults = c.remove;
        auto enclosure = enclosureWithSession(c.loginUser);
        const SecureBuffer password;
        EXPECT_EQ(tavuCleanUp(password, enclosure.get(), "operator", c.bwInitialised), c.result);
        EXPECT_EQ(bwDouble().calls, c.calls);
        // Freed on every path, failures included.
        EXPECT_EQ(bwDouble().sessionsFreed, 1);
        EXPECT_EQ(enclosure->bwSession, nullptr);
        for (const auto& bay : enclosure->bays) {
            EXPECT_EQ(bay, nullptr);
        }
    }
}

TEST_F(CleanUp, AFailureOfAnyEnclosureIsReported)
{
    records_test::writeFile(frontEndLog(), "");
    bwDouble().logOutResults = {69, 0};
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
        TavuContext& context = *interface.context();
        context.bwInitialised = true;
        context.bwUser = "operator";
        // The first enclosure fails, the last one succeeds.
        context.enclosures[0]->bwSession = records_test::makeSession("zvmuser-tavu");
        context.enclosures[1]->bwSession = records_test::makeSession("Administrator");
    }
    EXPECT_EQ(bwDouble().sessionsFreed, 2);
    EXPECT_TRUE(fileHasLine(frontEndLog(), "tavuCleanUp::Could not logout(User) of BW"));
    EXPECT_TRUE(fileHasLine(frontEndLog(), "Cleanup failed for one or more reasons"));
}

TEST_F(CleanUp, NothingToCleanIsNoFailure)
{
    records_test::writeFile(frontEndLog(), "");
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
    }
    EXPECT_TRUE(bwDouble().calls.empty());
    EXPECT_TRUE(fileHasLine(frontEndLog(), "TAVU Library Version"));
    EXPECT_FALSE(fileHasLine(frontEndLog(), "Cleanup failed"));
}

} // namespace
