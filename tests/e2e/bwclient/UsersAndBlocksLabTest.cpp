// The temporary Bayward user, vendor blocks and module credentials against
// the simulated enclosure "enclosure8-domain".
#include "BwLab.h"
#include "TavuInit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace tavu::test {
namespace {

using UsersAndBlocks = BwLabTest;

TEST_F(UsersAndBlocks, TemporaryUserLifecycle)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    const std::string user = "zvmuser-tavu";
    const SecureBuffer password("tmp-pass-1234");
    ASSERT_EQ(fw_bw_createUser(session.get(), user, password), 0);
    std::string fullName;
    ASSERT_EQ(fw_bw_getUserFullName(session.get(), user, fullName), 0);
    EXPECT_EQ(fullName, createdUserMarker);
    EXPECT_EQ(fw_bw_setUserBayAcl(session.get(), user, BW_ACL_ADMINISTRATOR), 0);
    EXPECT_EQ(fw_bw_addUserBayAccess(session.get(), user), 0);
    bool exists = false;
    ASSERT_EQ(fw_bw_userExists(session.get(), user, exists), 0);
    EXPECT_TRUE(exists);

    // A stale user of ours is replaced.
    ASSERT_EQ(fw_bw_createUser(session.get(), user, password), 0);
    EXPECT_TRUE(logged("User already exists"));

    // The temporary user logs in; clean-up logs in as the operator again
    // and removes it.
    session->loginUser = user;
    session->loginPassword.assign(password.c_str());
    ASSERT_EQ(fw_bw_userLogIn(session.get(), user, password), 0);
    const SecureBuffer operatorPassword(kAdministratorPassword);
    ASSERT_EQ(fw_bw_cleanupUser(session.get(), kAdministrator, operatorPassword), 0);
    EXPECT_EQ(session->loggedInUser, kAdministrator);
    ASSERT_EQ(fw_bw_userExists(session.get(), user, exists), 0);
    EXPECT_FALSE(exists);

    // Removing it again is no error and calls no removal.
    const std::size_t mark = journalMark();
    EXPECT_EQ(fw_bw_removeUser(session.get(), user), 0);
    EXPECT_EQ(operationsSince(mark), std::vector<std::string>{"userExists"});
    EXPECT_TRUE(logged("user does not exist!!"));
}

TEST_F(UsersAndBlocks, ForeignUserIsNeverTakenOverOrDeleted)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    nlohmann::json users = state()["enclosures"][0]["users"];
    nlohmann::json foreign = users[0];
    foreign["name"] = "zvmuser-other";
    foreign["fullName"] = "Site operator";
    foreign["password"] = "their-pass";
    users.push_back(foreign);
    setState("/enclosures/0/users", users);

    const std::size_t mark = journalMark();
    const SecureBuffer password("tmp-pass-1234");
    EXPECT_EQ(fw_bw_createUser(session.get(), "zvmuser-other", password), 207);
    EXPECT_EQ(session->lastError, 101);
    const auto operations = operationsSince(mark);
    EXPECT_EQ(count(operations, "removeUser"), 0u);
    EXPECT_EQ(count(operations, "addUser"), 0u);
    EXPECT_EQ(count(operations, "setUserFullname"), 0u);
    EXPECT_TRUE(logged("BW_ERROR_ZVMUSER_NOT_CREATED_BY_KESTRUM"));

    EXPECT_EQ(fw_bw_removeUser(session.get(), "zvmuser-other"), 0);
    bool stillThere = false;
    bool found = false;
    const nlohmann::json after = state()["enclosures"][0]["users"];
    for (const auto& entry : after) {
        if (entry["name"] == "zvmuser-other") {
            found = true;
            stillThere = entry["fullName"] == "Site operator" && entry["password"] == "their-pass";
        }
    }
    EXPECT_TRUE(found && stillThere) << after.dump();
}

TEST_F(UsersAndBlocks, MarkerComparisonIgnoresCaseAndEmptyNamesAreRemoved)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    nlohmann::json users = state()["enclosures"][0]["users"];
    for (const char* fullName : {"created by kestrum", ""}) {
        nlohmann::json entry = users[0];
        entry["name"] = std::string("zvmuser-") + (*fullName == '\0' ? "empty" : "lower");
        entry["fullName"] = fullName;
        users.push_back(entry);
    }
    setState("/enclosures/0/users", users);
    for (const char* name : {"zvmuser-lower", "zvmuser-empty"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fw_bw_removeUser(session.get(), name), 0);
        bool exists = true;
        ASSERT_EQ(fw_bw_userExists(session.get(), name, exists), 0);
        EXPECT_FALSE(exists);
    }
}

TEST_F(UsersAndBlocks, VendorBlocksRoundTripByteExact)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::array<unsigned char, 45> written{};
    for (std::size_t i = 0; i < written.size(); ++i) {
        written[i] = static_cast<unsigned char>(i * 37 + 1);
    }
    written[0] = 0x01;
    written[1] = 0xAB;
    const std::size_t mark = journalMark();
    ASSERT_EQ(fw_set_vendor_info_block(session.get(), 4, 40, 45, written.data()), 0);
    const auto events = journal();
    ASSERT_GT(events.size(), mark);
    const std::string sent = events[mark]["parameters"]["blockData"].get<std::string>();
    EXPECT_EQ(sent.substr(0, 4), "01AB");
    EXPECT_EQ(sent.size(), 90u);

    std::array<unsigned char, 45> read{};
    ASSERT_EQ(fw_get_vendor_info_block(session.get(), 4, 40, 45, read.data()), 0);
    EXPECT_EQ(read, written);

    std::string revision;
    ASSERT_EQ(fw_get_revision_info(session.get(), 3, revision), 0);
    EXPECT_EQ(revision, "1.03");
    std::string version;
    ASSERT_EQ(fw_checkversion(session.get(), 3, 15, 45, version), 0);
    EXPECT_EQ(version, "1.03 1.04");
}

TEST_F(UsersAndBlocks, ConcurrentBlockExchangesAcrossAnExpiry)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    constexpr int threadCount = 4;
    constexpr int rounds = 5;
    std::atomic<int> mismatches{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    bw_info_t* shared = session.get();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([shared, t, &mismatches, &failures]() {
            for (int round = 0; round < rounds; ++round) {
                std::array<unsigned char, 16> block{};
                block.fill(static_cast<unsigned char>(t * 16 + round));
                std::array<unsigned char, 16> read{};
                const int blockNumber = 50 + t;
                if (fw_set_vendor_info_block(shared, 4, blockNumber, 16, block.data()) != 0 ||
                    fw_get_vendor_info_block(shared, 4, blockNumber, 16, read.data()) != 0) {
                    ++failures;
                } else if (read != block) {
                    ++mismatches;
                }
            }
        });
    }
    // The session expires while the exchanges run: the re-login happens
    // with the vendor block lock held, and nothing may deadlock or mix. One
    // expiry only: a second one could meet a repeated call, which then
    // fails by design.
    tavu::platform::sleepMs(5);
    control({{"command", "expireSessions"}, {"service", "bayward"}});
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(UsersAndBlocks, SecondGenerationErrorAnswer)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::array<unsigned char, 45> block{};
    block[8] = 1;
    const char message[] = "flash busy";
    std::copy(message, message + sizeof message - 1, block.begin() + 9);
    ASSERT_EQ(fw_set_vendor_info_block(session.get(), 4, 15, 45, block.data()), 0);
    std::string version = "kept";
    EXPECT_EQ(fw_checkversion(session.get(), 4, 15, 45, version), 82);
    EXPECT_EQ(version, "kept");
    EXPECT_TRUE(logged("returned error String: flash busy"));
}

TEST_F(UsersAndBlocks, ModuleCredentials)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::string address;
    SecureBuffer password;
    ASSERT_EQ(fw_bw_get_TrayCredentials(session.get(), 1, address, password), 0);
    EXPECT_EQ(address, "127.0.10.11");
    EXPECT_STREQ(password.c_str(), "modpass1");
    EXPECT_FALSE(logged("modpass1"));

    // A block whose password bytes are all zero.
    std::array<unsigned char, 45> block{};
    block[29] = 127;
    block[32] = 9;
    ASSERT_EQ(fw_set_vendor_info_block(session.get(), 2, 16, 45, block.data()), 0);
    EXPECT_EQ(fw_bw_get_TrayCredentials(session.get(), 2, address, password), 78);
    EXPECT_EQ(address, "127.0.0.9");
    EXPECT_TRUE(logged("Failed to read the password for bay 2"));
}

} // namespace
} // namespace tavu::test
