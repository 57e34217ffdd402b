// The domain-manager client against the simulated domain manager: every
// query's conversation (one login, one request, one logout, no session left
// behind), the anonymous queries, failed logins and each fault reason.
#include "FirmwareVersion.h"
#include "SecureBuffer.h"
#include "ZvmLab.h"
#include "ZvmWrap.h"

#include <functional>

namespace tavu::sim::zvmlab {
namespace {

SecureBuffer adminPassword()
{
    return SecureBuffer(kAdminPassword);
}

// One row of the conversation test: the single operation expected between login and logout, the
// call that triggers it, and the code the call must return.
struct LoggedInQuery {
    const char* operation;
    std::function<int()> call;
    int result = 0;
};

// Lists the queries that need a session, each with arguments that work in the unmodified scenario.
// Several queries share an operation, so the operation name does not identify a row.
std::vector<LoggedInQuery> loggedInQueries()
{
    // Static because the lambdas run after this function has returned; statics also need no
    // capture. The rows share them and values carry over from one query to the next, which is
    // harmless while only return codes are checked.
    static std::vector<std::string> roles;
    static std::vector<ZvmModuleInfo> modules;
    static std::vector<ZvmModuleFips> fips;
    static std::string text1;
    static std::string text2;
    static bool flag1 = false;
    static bool flag2 = false;
    static FirmwareVersion version;
    return {
        {"getCurrentAccessLevel",
         [] { return fw_zvm_get_AccessLevel(kManager, kAdmin, adminPassword(), roles); }},
        {"getUserInfo",
         [] { return fw_zvm_get_UserPrivileges(kManager, kAdmin, adminPassword()); }},
        {"getUserInfo",
         [] { return fw_zvm_get_UserRoles(kManager, kAdmin, adminPassword(), roles); }},
        {"showEnclosure",
         [] {
             return fw_zvm_get_FirmwareIncompatibleStatus(kManager, kAdmin, 0, 1, flag1,
                                                          adminPassword());
         }},
        {"showEnetInterConnectLinks",
         [] { return fw_zvm_get_StackingLinks(flag1, kManager, kAdmin, flag2, adminPassword()); }},
        {"getZvUniqueConfiguration",
         [] {
             return fw_zvm_get_ZvemFirmwareUpdateMode(flag1, kManager, kAdmin, adminPassword());
         }},
        {"getZvUniqueConfiguration",
         [] { return fw_zvm_get_ZvemMaintenanceMode(kManager, kAdmin, version, adminPassword()); },
         1}, // the scenario's domain has no ulmData
        {"showExternalManager",
         [] {
             return fw_zvm_get_ExternalManager(text1, kManager, kAdmin, flag1, adminPassword());
         }},
        {"showEnclosure",
         [] {
             return fw_zvm_get_EnclosureBwAddresses(text2, kManager, kAdmin, 0, text1,
                                                    adminPassword());
         }},
        {"showZvDomain",
         [] { return fw_zvm_get_EnclosureImportStatus(kManager, kAdmin, adminPassword()); }},
        {"showZvDomain",
         [] { return fw_zvm_get_CheckpointStatus(kManager, kAdmin, adminPassword()); }},
        {"showEnclosure",
         [] { return fw_zvm_get_FcModules(kManager, kAdmin, 0, modules, adminPassword()); }},
        {"showManagedObjects",
         [] { return fw_zvm_get_ManagedModules(kManager, kAdmin, modules, adminPassword()); }},
        {"showManagedObjects",
         [] { return fw_zvm_get_ModuleFipsModes(kManager, kAdmin, fips, adminPassword()); }},
        {"showManagedObjects",
         [] { return fw_zvm_get_ServerPowerStatus(kManager, kAdmin, flag1, adminPassword()); }},
        {"showManagedObjects",
         [] {
             return fw_zvm_get_ModuleManagedStatus(flag1, kManager, kAdmin, false, adminPassword());
         }},
    };
}

using ZvmSessionLab = ZvmLabTest;

// Runs each query alone and demands exactly three requests in order. A query that logged in twice,
// reused a session or skipped the logout would change the list.
TEST_F(ZvmSessionLab, EveryQueryLogsInAndOutOnce)
{
    for (const LoggedInQuery& query : loggedInQueries()) {
        SCOPED_TRACE(query.operation);
        // Taken anew for each query, so the list below holds only this query's requests.
        const std::size_t start = journalSize();
        EXPECT_EQ(query.call(), query.result);
        const auto requests = zvmRequests(start);
        EXPECT_EQ(operations(requests),
                  (std::vector<std::string>{"userLogIn", query.operation, "userLogOut"}));
        // Stops the test when a request is missing, because requestFor() would then return null,
        // and looking up a member in a const null value throws.
        ASSERT_EQ(requests.size(), 3U);
        const nlohmann::json login = requestFor(requests, "userLogIn");
        const nlohmann::json call = requestFor(requests, query.operation);
        const nlohmann::json logout = requestFor(requests, "userLogOut");
        // The login is sent before a key exists, so its session key must be null.
        EXPECT_TRUE(login["sessionKey"].is_null());
        // The journal masks the password, so a test can check that one was recorded as hidden but
        // not which one was sent.
        EXPECT_EQ(login["parameters"]["password"], "(hidden)");
        // The query and the logout carry the key the login handed out.
        EXPECT_FALSE(call["sessionKey"].is_null());
        // Comparing the keys shows that the logout ends the very session the query used and not
        // some other one.
        EXPECT_EQ(call["sessionKey"], logout["sessionKey"]);
        for (const auto& request : requests) {
            // Applies to the row that expects 1 as well: the simulator answers all three requests
            // normally, and the client derives that code from the missing ulmData.
            EXPECT_EQ(request["outcome"], "ok") << request.dump();
        }
        EXPECT_EQ(zvmSessions(), 0U);
    }
}

// The empty logFileName the managed-object requests send goes out as an
// empty element, which the simulator's reader cannot tell from an absent one,
// so it is not checked here.
TEST_F(ZvmSessionLab, RequestsAskForWhatTheQueriesRead)
{
    // The lambdas below capture these by reference, so they must be declared before the table and
    // outlive the loop that runs it.
    std::vector<ZvmModuleInfo> modules;
    std::vector<ZvmModuleFips> fips;
    std::string first;
    std::string second;
    bool flag = false;
    const struct {
        const char* name;
        std::function<int()> call;
        // Only the members that matter to the query; the request may carry others, which are not
        // compared.
        nlohmann::json parameters;
        // Rows that leave this out expect showManagedObjects; the last two name their own
        // operation.
        const char* operation = "showManagedObjects";
    } cases[] = {
        {"missing modules",
         [&modules] {
             return fw_zvm_get_ManagedModules(kManager, kAdmin, modules, adminPassword());
         },
         {{"id", ""},
          {"depth", 1},
          {"fwMode", ""},
          {"showServers", false},
          {"showEnclosures", true},
          {"showEnetZvModuleG1s", true},
          {"showFcZvModuleG1s", true}}},
        {"FIPS modes",
         [&fips] { return fw_zvm_get_ModuleFipsModes(kManager, kAdmin, fips, adminPassword()); },
         {{"fwMode", "4.30"}, {"showEnclosures", true}}},
        {"server power",
         [&flag] { return fw_zvm_get_ServerPowerStatus(kManager, kAdmin, flag, adminPassword()); },
         {{"showServers", true}, {"showEnclosures", true}, {"showEnetZvModuleG1s", false}}},
        {"remote addresses",
         [&first, &second] {
             // Fills the same two outputs as the enclosure address query, but through
             // showManagedObjects with fwMode 4.10 instead of showEnclosure with a depth of 4.
             return fw_zvm_get_RemoteEnclosureBwAddresses(second, kManager, kAdmin, 0, first,
                                                          adminPassword());
         },
         {{"id", "enc0"}, {"fwMode", "4.10"}, {"showEnclosures", true}}},
        {"enclosure addresses",
         [&first, &second] {
             return fw_zvm_get_EnclosureBwAddresses(second, kManager, kAdmin, 0, first,
                                                    adminPassword());
         },
         {{"id", "enc0"}, {"toDepth", 4}, {"showStatus", true}, {"showInformation", true}},
         "showEnclosure"},
        {"checkpoint",
         [] { return fw_zvm_get_CheckpointStatus(kManager, kAdmin, adminPassword()); },
         {{"toDepth", 1}, {"showStatus", true}, {"showConfig", false}},
         "showZvDomain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = journalSize();
        (void)c.call();
        // The call's return code is dropped on purpose, as this test judges only what was sent.
        // Three requests mean that login, query and logout all took place.
        const auto requests = zvmRequests(start);
        ASSERT_EQ(requests.size(), 3U);
        const nlohmann::json call = requestFor(requests, c.operation);
        ASSERT_FALSE(call.is_null());
        for (const auto& [member, value] : c.parameters.items()) {
            EXPECT_EQ(call["parameters"][member], value) << member;
        }
    }
}

TEST_F(ZvmSessionLab, AnonymousQueriesNeverLogIn)
{
    // Starts at -1 so that the expected 0 can only come from the query.
    int mode = -1;
    std::string text;
    bool flag = false;
    EXPECT_EQ(fw_zvm_get_DomainMode(kManager, mode), 0);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(fw_zvm_get_DomainControlMode(kManager, text), 0);
    // In this scenario the manager that is asked also controls the domain, so the query returns
    // the address it was given.
    EXPECT_EQ(text, kManager);
    EXPECT_EQ(fw_zvm_get_EnclosureCount(kManager, flag), 0);
    EXPECT_EQ(fw_zvm_get_FirmwareVersion(kManager, text), 0);
    EXPECT_EQ(text, "4.30");
    EXPECT_EQ(fw_zvm_get_FipsMode(kManager, flag), 0);
    const auto requests = zvmRequests(journalStart_);
    // Five calls make six requests, because the FIPS query asks for the overview twice: once for
    // the firmware version and once for the flag.
    EXPECT_EQ(operations(requests),
              (std::vector<std::string>{"getDomainMode", "getDomainMode", "showDomainOverview",
                                        "showDomainOverview", "showDomainOverview",
                                        "showDomainOverview"}));
    for (const auto& request : requests) {
        EXPECT_TRUE(request["sessionKey"].is_null()) << request.dump();
    }
}

// Uses login and logout directly, without a query around them, so the caller has to keep the key
// and end the session.
TEST_F(ZvmSessionLab, LoginHandsBackAKeyThatLogoutEnds)
{
    std::string key;
    ASSERT_EQ(fw_zvm_userLogIn(kManager, kAdmin, key, adminPassword()), 0);
    EXPECT_FALSE(key.empty());
    EXPECT_EQ(zvmSessions(), 1U);
    EXPECT_EQ(fw_zvm_userLogOut(kManager, key), 0);
    EXPECT_EQ(zvmSessions(), 0U);
    // A second logout with the same key is refused with 3, so a key cannot be ended twice without
    // notice.
    EXPECT_EQ(fw_zvm_userLogOut(kManager, key), 3) << "the key has ended";
}

TEST_F(ZvmSessionLab, FailedLoginSkipsQueryAndLogout)
{
    std::vector<std::string> roles{"kept"};
    EXPECT_EQ(fw_zvm_get_AccessLevel(kManager, kAdmin, SecureBuffer("wrong"), roles), 3);
    // A refused login must leave the caller's output as it was.
    EXPECT_EQ(roles, std::vector<std::string>{"kept"});
    // There is no session to end after a failed login, so the client must not send a logout
    // either.
    EXPECT_EQ(operations(zvmRequests(journalStart_)), std::vector<std::string>{"userLogIn"});
    EXPECT_NE(libraryLog().find("Could not log into Zevrin Manager"), std::string::npos);
    EXPECT_EQ(zvmSessions(), 0U);
}

// Covers a login that returns no key and yet is not a refusal: the result is 1, not the 3 of a
// wrong password, and neither query nor logout follows.
TEST_F(ZvmSessionLab, LoginAnsweredWithoutKeyOpensNoSession)
{
    plantFault("userLogIn", "UNIMPLEMENTED: userLogIn");
    EXPECT_EQ(fw_zvm_get_UserPrivileges(kManager, kAdmin, adminPassword()), 1);
    EXPECT_EQ(operations(zvmRequests(journalStart_)), std::vector<std::string>{"userLogIn"});
    EXPECT_NE(libraryLog().find("Could not log into Zevrin Manager"), std::string::npos);
    // Planted again because a planted fault covers a single call, and the query above has used up
    // the first one.
    plantFault("userLogIn", "UNIMPLEMENTED: userLogIn");
    std::string key = "kept";
    EXPECT_EQ(fw_zvm_userLogIn(kManager, kAdmin, key, adminPassword()), 1);
    EXPECT_EQ(key, "kept");
}

TEST_F(ZvmSessionLab, FaultReasonsMapToCodesAndStillLogOut)
{
    // The word before the colon selects the code: PERMISSION-DENIED gives 3 and NOT-FOUND gives
    // 17, while a text without a known word gives 74. UNIMPLEMENTED counts as success for this
    // query.
    const struct {
        const char* reason;
        int result;
    } cases[] = {
        {"PERMISSION-DENIED: not for this user", 3},
        {"NOT-FOUND: enclosure enc0", 17},
        {"internal error", 74},
        {"UNIMPLEMENTED: showZvDomain", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::size_t start = journalSize();
        plantFault("showZvDomain", c.reason);
        EXPECT_EQ(fw_zvm_get_CheckpointStatus(kManager, kAdmin, adminPassword()), c.result);
        // The logout must follow in every row, including those where the query itself fails, or
        // the session would stay open on the manager.
        EXPECT_EQ(operations(zvmRequests(start)),
                  (std::vector<std::string>{"userLogIn", "showZvDomain", "userLogOut"}));
        EXPECT_EQ(zvmSessions(), 0U);
    }
}

// An unanswered rights query has to end in refusal. The same UNIMPLEMENTED reason lets the
// checkpoint query return 0, so the rights queries must not treat it that way: each returns 3
// here.
TEST_F(ZvmSessionLab, UnansweredRightsGrantNothing)
{
    std::vector<std::string> roles;
    plantFault("getCurrentAccessLevel", "UNIMPLEMENTED: getCurrentAccessLevel");
    EXPECT_EQ(fw_zvm_get_AccessLevel(kManager, kAdmin, adminPassword(), roles), 3);
    EXPECT_TRUE(roles.empty());
    plantFault("getUserInfo", "UNIMPLEMENTED: getUserInfo");
    EXPECT_EQ(fw_zvm_get_UserPrivileges(kManager, kAdmin, adminPassword()), 3);
    // No answer on the role configuration either: nothing is granted.
    plantFault("getCurrentAccessLevel", "UNIMPLEMENTED: getCurrentAccessLevel");
    // Both sources of rights are silenced, so neither the user's roles nor the role configuration
    // can grant anything.
    plantFault("getZvBaseConfiguration", "UNIMPLEMENTED: getZvBaseConfiguration");
    EXPECT_EQ(fw_zvm_checkUserPermissions(kManager, kAdmin, adminPassword()), 3);
}

TEST_F(ZvmSessionLab, UnreachableManagerFailsWithoutHanging)
{
    // Nothing listens on this lab address.
    std::string version = "kept";
    // The same 74 as for an unknown fault text, so the code alone does not tell a dead address
    // from an internal error. The output stays as it was.
    EXPECT_EQ(fw_zvm_get_FirmwareVersion("127.0.10.250", version), 74);
    EXPECT_EQ(version, "kept");
    int mode = -1;
    EXPECT_NE(fw_zvm_get_DomainMode("127.0.10.250", mode), 0);
    // Detection returns its own 1 here, not the 74 of the version query.
    EXPECT_EQ(fw_zvm_detectDomainMode("127.0.10.250", kAdmin, adminPassword()), 1);
}

} // namespace
} // namespace tavu::sim::zvmlab
