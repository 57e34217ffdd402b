// Runs inside the lab with the "enclosure8-domain" scenario: every simulated
// Bayward operation through the generated client stubs, the journal they
// leave, and each kind of fault a test can plant.
#include "ControlClient.h"
#include "soapH.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tavu::sim {
namespace {

// Drives a running simulator over two channels: SOAP calls go through Client to the Bayward
// endpoint, and JSON commands go through control() to plant faults, change state or read it. A
// successful login puts the session key into the context's header, which later calls send. The
// first two tests then read the journal and compare its last entries with the calls they made,
// counting back from the end because older entries stay in it. Adding, removing or reordering a
// SOAP call there therefore means changing the expected list and the indices below it.
const char* const kEndpoint = "https://127.0.10.2/qvbw";

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

// Checks with EXPECT because the function returns a value, and ASSERT macros work only in
// functions returning void. After a failed command the test therefore carries on with whatever
// answer arrived.
nlohmann::json control(const nlohmann::json& request)
{
    nlohmann::json answer;
    EXPECT_EQ(controlRequest(environment("TAVU_SIM_CONTROL"), request, answer), 0);
    EXPECT_EQ(answer["ok"], true) << answer.dump();
    return answer;
}

// The journal, in the order the requests arrived, once the simulator has journalled every
// request answered before.
std::vector<nlohmann::json> journal()
{
    std::string failure;
    std::vector<nlohmann::json> events = settledJournal(failure);
    EXPECT_EQ(failure, "");
    return events;
}

// A client session as the program keeps one: a context with the session
// header installed after login.
class Client {
public:
    Client() : context_(soap_new())
    {
        // As the program's clients: no trust store, which nothing would consult.
        soap_ssl_client_context(context_, SOAP_SSL_NO_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
        // Positive timeouts count in seconds, so a simulator that hangs fails the call instead of
        // blocking the run. The delay planted in the fault test, 400 ms, must stay well below
        // this.
        context_->recv_timeout = 10;
        context_->send_timeout = 10;
        context_->connect_timeout = 10;
    }
    // The order matters: soap_destroy and soap_end release the objects and data the context
    // manages, and soap_free then releases the context itself. Texts in the responses point into
    // that data, so they must not be used once the client is gone.
    ~Client()
    {
        soap_destroy(context_);
        soap_end(context_);
        soap_free(context_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    soap* operator->() { return context_; }
    soap* get() { return context_; }

    int login(const char* user, const char* password)
    {
        _qvbw__userLogInResponse out{};
        const int result = soap_call_qvbw__userLogIn(
            context_, kEndpoint, "", const_cast<char*>(user), const_cast<char*>(password), &out);
        if (result == SOAP_OK) {
            // Kept as a std::string of its own so that a test can compare it with the journal or
            // install it again after the header is lost.
            key = out.QvBwSessionKeyToken.bwSessionKey;
            installKey(key.c_str());
        }
        return result;
    }

    void installKey(const char* value)
    {
        // The token sits in a security element inside the header, built from the inside out.
        // soap_malloc returns uninitialised memory, so each soap_default call has to run before
        // fields are set, or the serializer would follow stray pointers.
        auto* token = static_cast<_qvbw__QvBwSessionKeyToken*>(
            soap_malloc(context_, sizeof(_qvbw__QvBwSessionKeyToken)));
        soap_default__qvbw__QvBwSessionKeyToken(context_, token);
        token->bwSessionKey = value == nullptr ? nullptr : soap_strdup(context_, value);
        auto* security =
            static_cast<_wsse__Security*>(soap_malloc(context_, sizeof(_wsse__Security)));
        soap_default__wsse__Security(context_, security);
        security->qvbw__QvBwSessionKeyToken = token;
        auto* header =
            static_cast<SOAP_ENV__Header*>(soap_malloc(context_, sizeof(SOAP_ENV__Header)));
        soap_default_SOAP_ENV__Header(context_, header);
        header->wsse__Security = security;
        context_->header = header;
    }

    [[nodiscard]] std::string subcode()
    {
        // The runtime gives the address of the subcode's text pointer, so both levels are checked;
        // a fault without a subcode yields an empty text.
        const char* const* value = soap_faultsubcode(context_);
        return value != nullptr && *value != nullptr ? *value : "";
    }

    std::string key;

private:
    soap* context_;
};

// Each call is one poll, which counts towards the delayed power change and leaves one
// getInterconnectTrayStatus entry in the journal. The number returned is the enum value: 2 is on
// and 3 is off.
int trayPower(Client& client, int bay)
{
    _qvbw__getInterconnectTrayStatusResponse out{};
    EXPECT_EQ(soap_call_qvbw__getInterconnectTrayStatus(client.get(), kEndpoint, "", bay, &out),
              SOAP_OK);
    return out.interconnectTrayStatus.powered;
}

class BaywardLabTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. Clearing the faults stops one planted
    // by an earlier test, and never used up, from striking this one.
    void SetUp() override
    {
        ASSERT_FALSE(environment("TAVU_SIM_CONTROL").empty()) << "run through tests/sim/lab";
        control({{"command", "clearFaults"}});
    }
};

TEST_F(BaywardLabTest, EveryOperationAnswersFromTheScenario)
{
    const std::size_t before = journal().size();
    Client client;
    _qvbw__getSoapInterfaceInfoResponse interface {
    };
    ASSERT_EQ(soap_call_qvbw__getSoapInterfaceInfo(client.get(), kEndpoint, "", &interface),
              SOAP_OK);
    EXPECT_NE(std::string(interface.soapInterfaceInfo.name).find("Bayward"), std::string::npos);

    ASSERT_EQ(client.login("Administrator", "bw-admin-pass"), SOAP_OK);
    _qvbw__getEnclosureInfoResponse enclosure{};
    ASSERT_EQ(soap_call_qvbw__getEnclosureInfo(client.get(), kEndpoint, "", &enclosure), SOAP_OK);
    EXPECT_STREQ(enclosure.enclosureInfo.name, "ZV BladeFrame tolk-l Enclosure");
    EXPECT_STREQ(enclosure.enclosureInfo.serialNumber, "SIM10ENC");
    EXPECT_EQ(enclosure.enclosureInfo.interconnectTrayBays, 8);

    _qvbw__getBwInfoResponse info{};
    ASSERT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_OK);
    EXPECT_STREQ(info.bwInfo.fwVersion, "4.50");
    EXPECT_EQ(info.bwInfo.youAreHere, true_);
    _qvbw__getBwStatusResponse status{};
    ASSERT_EQ(soap_call_qvbw__getBwStatus(client.get(), kEndpoint, "", 2, &status), SOAP_OK);
    EXPECT_EQ(status.bwStatus.bwRole, 1); // STANDBY
    _qvbw__getBwZvmModeResponse mode{};
    ASSERT_EQ(soap_call_qvbw__getBwZvmMode(client.get(), kEndpoint, "", &mode), SOAP_OK);
    EXPECT_EQ(mode.zvmMode.isZvmMode, true_);
    EXPECT_STREQ(mode.zvmMode.zvmDomainName, "simdomain");
    _qvbw__getBwNetworkInfoResponse network{};
    ASSERT_EQ(soap_call_qvbw__getBwNetworkInfo(client.get(), kEndpoint, "", 1, &network), SOAP_OK);
    EXPECT_STREQ(network.bwNetworkInfo.ipAddress, "127.0.10.2");
    _qvbw__getVlanInfoResponse vlan{};
    ASSERT_EQ(soap_call_qvbw__getVlanInfo(client.get(), kEndpoint, "", &vlan), SOAP_OK);
    EXPECT_EQ(vlan.vlanInfo.portArray.__sizePort, 27);

    _qvbw__getInterconnectTrayInfoResponse tray{};
    ASSERT_EQ(soap_call_qvbw__getInterconnectTrayInfo(client.get(), kEndpoint, "", 1, &tray),
              SOAP_OK);
    EXPECT_STREQ(tray.interconnectTrayInfo.inBandIpAddress, "127.0.10.11");
    EXPECT_STREQ(tray.interconnectTrayInfo.partNumber, "TVX-G700-01");
    EXPECT_EQ(trayPower(client, 1), 2); // POWER_ON

    _qvbw__getInterconnectTrayVendorInfoBlockResponse block{};
    ASSERT_EQ(soap_call_qvbw__getInterconnectTrayVendorInfoBlock(client.get(), kEndpoint, "", 1, 16,
                                                                 45, &block),
              SOAP_OK);
    // Password "modpass1" in bytes 1..16, address 127.0.10.11 in bytes 29..32.
    EXPECT_EQ(std::string(block.blockData).substr(0, 18), "006D6F647061737331");
    // Two hex digits stand for one byte, counted from 0: byte 29 starts at character 2 * 29 = 58,
    // and four bytes take 8 characters. 7F 00 0A 0B is 127.0.10.11.
    EXPECT_EQ(std::string(block.blockData).substr(58, 8), "7F000A0B");
    _qvbw__setInterconnectTrayVendorInfoBlockResponse written{};
    ASSERT_EQ(soap_call_qvbw__setInterconnectTrayVendorInfoBlock(
                  client.get(), kEndpoint, "", 3, 14, const_cast<char*>("0001000019"), &written),
              SOAP_OK);
    ASSERT_EQ(soap_call_qvbw__getInterconnectTrayVendorInfoBlock(client.get(), kEndpoint, "", 3, 14,
                                                                 5, &block),
              SOAP_OK);
    EXPECT_STREQ(block.blockData, "0001000019");

    _qvbw__setInterconnectTrayPowerResponse power{};
    ASSERT_EQ(
        soap_call_qvbw__setInterconnectTrayPower(client.get(), kEndpoint, "", 3, false_, &power),
        SOAP_OK);
    // The order of these checks counts: the simulator shows the old state for two polls after the
    // power command, so an extra poll in between would make a later line fail.
    EXPECT_EQ(trayPower(client, 3), 2);
    EXPECT_EQ(trayPower(client, 3), 2);
    EXPECT_EQ(trayPower(client, 3), 3); // POWER_OFF shows on the third poll

    // Starts as true so that a call which leaves the variable untouched fails the check.
    enum xsd__boolean exists = true_;
    ASSERT_EQ(soap_call_qvbw__userExists(client.get(), kEndpoint, "", const_cast<char*>("tavu-tmp"),
                                         &exists),
              SOAP_OK);
    EXPECT_EQ(exists, false_);
    _qvbw__addUserResponse added{};
    ASSERT_EQ(soap_call_qvbw__addUser(client.get(), kEndpoint, "", const_cast<char*>("tavu-tmp"),
                                      const_cast<char*>("Tmp-Pass-123"), &added),
              SOAP_OK);
    _qvbw__setUserFullnameResponse named{};
    ASSERT_EQ(soap_call_qvbw__setUserFullname(client.get(), kEndpoint, "",
                                              const_cast<char*>("tavu-tmp"),
                                              const_cast<char*>("CREATED BY KESTRUM"), &named),
              SOAP_OK);
    _qvbw__setUserBayAclResponse acl{};
    // ACL value 0 reads back as ADMINISTRATOR in the state checked below.
    ASSERT_EQ(soap_call_qvbw__setUserBayAcl(client.get(), kEndpoint, "",
                                            const_cast<char*>("tavu-tmp"),
                                            static_cast<qvbw__userAcl>(0), &acl),
              SOAP_OK);
    _qvbw__enclosureBaysSelection bays{};
    bays.bwAccess = true_;
    // The selection only points at this array, so it has to live until the call returns. The loop
    // sets both fields of each element, bay n at index n - 1.
    _qvbw__bayAccess trays[8];
    for (int bay = 1; bay <= 8; ++bay) {
        trays[bay - 1].bayNumber = static_cast<xsd__byte>(bay);
        trays[bay - 1].access = true_;
    }
    bays.interconnectTrayBays.__sizeInterconnectTray = 8;
    bays.interconnectTrayBays.interconnectTray = trays;
    _qvbw__addUserBayAccessResponse access{};
    ASSERT_EQ(soap_call_qvbw__addUserBayAccess(client.get(), kEndpoint, "",
                                               const_cast<char*>("tavu-tmp"), bays, &access),
              SOAP_OK);
    _qvbw__getUserInfoResponse user{};
    ASSERT_EQ(soap_call_qvbw__getUserInfo(client.get(), kEndpoint, "",
                                          const_cast<char*>("tavu-tmp"), &user),
              SOAP_OK);
    EXPECT_STREQ(user.userInfo.fullname, "CREATED BY KESTRUM");
    EXPECT_EQ(user.userInfo.bayPermissions.interconnectTrayBays.__sizeInterconnectTray, 8);

    // The temporary user is visible to tests while it exists.
    const nlohmann::json users = control({{"command", "state"}})["state"]["enclosures"][0]["users"];
    // Fatal, because users[1] is read next and indexing a const JSON array past its end is
    // undefined.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[1]["name"], "tavu-tmp");
    EXPECT_EQ(users[1]["acl"], "ADMINISTRATOR");

    _qvbw__removeUserResponse removed{};
    ASSERT_EQ(soap_call_qvbw__removeUser(client.get(), kEndpoint, "", const_cast<char*>("tavu-tmp"),
                                         &removed),
              SOAP_OK);
    _qvbw__userLogOutResponse out{};
    ASSERT_EQ(soap_call_qvbw__userLogOut(client.get(), kEndpoint, "", &out), SOAP_OK);

    // One name per SOAP call in the order made, including the calls inside trayPower; the control
    // commands are not part of it.
    const std::vector<std::string> expected{"getSoapInterfaceInfo",
                                            "userLogIn",
                                            "getEnclosureInfo",
                                            "getBwInfo",
                                            "getBwStatus",
                                            "getBwZvmMode",
                                            "getBwNetworkInfo",
                                            "getVlanInfo",
                                            "getInterconnectTrayInfo",
                                            "getInterconnectTrayStatus",
                                            "getInterconnectTrayVendorInfoBlock",
                                            "setInterconnectTrayVendorInfoBlock",
                                            "getInterconnectTrayVendorInfoBlock",
                                            "setInterconnectTrayPower",
                                            "getInterconnectTrayStatus",
                                            "getInterconnectTrayStatus",
                                            "getInterconnectTrayStatus",
                                            "userExists",
                                            "addUser",
                                            "setUserFullname",
                                            "setUserBayAcl",
                                            "addUserBayAccess",
                                            "getUserInfo",
                                            "removeUser",
                                            "userLogOut"};
    const auto events = journal();
    // Guards the unsigned subtraction that follows, which would wrap if the journal were shorter
    // than the list.
    ASSERT_GE(events.size(), before + expected.size());
    const std::size_t first = events.size() - expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const nlohmann::json& event = events[first + i];
        SCOPED_TRACE(event.dump());
        EXPECT_EQ(event["operation"], expected[i]);
        EXPECT_EQ(event["outcome"], "ok");
        EXPECT_EQ(event["service"], "bayward");
        // Entries 0 and 1, getSoapInterfaceInfo and userLogIn, were sent before a key was
        // installed.
        if (i >= 2) {
            EXPECT_EQ(event["sessionKey"], client.key);
        }
    }
    // Entry 1 is userLogIn and 18 is addUser, the two calls that carry a password; entry 10 is the
    // 45-byte read of block 16.
    EXPECT_EQ(events[first + 1]["parameters"]["password"], "(hidden)");
    EXPECT_EQ(events[first + 18]["parameters"]["password"], "(hidden)");
    EXPECT_EQ(events[first + 10]["parameters"],
              (nlohmann::json{{"bayNumber", 1}, {"blockNumber", 16}, {"numberOfBytes", 45}}));
}

// Each planted fault is used up by one getBwInfo call, so those steps run in pairs: a control
// command, then the call it strikes. The outcomes are checked twice, by the client's result code
// and by the journal.
TEST_F(BaywardLabTest, EachKindOfFaultReachesTheClient)
{
    const std::size_t before = journal().size();
    Client client;
    ASSERT_EQ(client.login("Administrator", "bw-admin-pass"), SOAP_OK);
    _qvbw__getBwInfoResponse info{};

    // An expired session, and a request without a session key.
    control({{"command", "expireSessions"}, {"service", "bayward"}});
    EXPECT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "wsse:FailedAuthentication");
    ASSERT_EQ(client.login("Administrator", "bw-admin-pass"), SOAP_OK);
    // Without a header the request carries no key; the refusal looks the same to the client as an
    // expired session.
    client->header = nullptr;
    EXPECT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "wsse:FailedAuthentication");
    client.installKey(client.key.c_str());

    // A planted fault with a subcode, one with a reason only, a lost
    // connection and a late answer.
    control({{"command", "fault"},
             {"service", "bayward"},
             {"operation", "getBwInfo"},
             {"subcode", "wsse:FailedAuthentication"},
             {"reason", "planted"}});
    // The session is valid here, so the refusal comes from the planted fault alone; the client
    // sees the same code and subcode as for a real expiry.
    EXPECT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "wsse:FailedAuthentication");
    control({{"command", "fault"},
             {"service", "bayward"},
             {"operation", "getBwInfo"},
             {"code", "SOAP-ENV:Receiver"},
             {"reason", "busy"}});
    // The Receiver code arrives as SOAP_SVR_FAULT, where the faults before it gave SOAP_CLI_FAULT.
    // No subcode was planted, so none may appear.
    EXPECT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_SVR_FAULT);
    EXPECT_EQ(client.subcode(), "");
    control({{"command", "drop"}, {"service", "bayward"}, {"operation", "getBwInfo"}});
    // No reply means no fault code: the runtime reports a connection closed early as SOAP_EOF,
    // which is -1, while fault codes are positive.
    EXPECT_LT(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), 0);
    // The runtime keeps the header of the last reply it read, and a lost
    // connection leaves none: install the key again, as a client must.
    client.installKey(client.key.c_str());
    control(
        {{"command", "delay"}, {"service", "bayward"}, {"operation", "getBwInfo"}, {"ms", 400}});
    // Started after the control command, so that only the SOAP call is measured; the steady clock
    // cannot jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));

    // A state change shows in the next answer.
    control(
        {{"command", "set"}, {"pointer", "/enclosures/0/baywards/0/fwVersion"}, {"value", "1.10"}});
    ASSERT_EQ(soap_call_qvbw__getBwInfo(client.get(), kEndpoint, "", 1, &info), SOAP_OK);
    EXPECT_STREQ(info.bwInfo.fwVersion, "1.10");

    // In order: the expired key, the second login, the missing key, the planted subcode, the
    // Receiver fault, the dropped connection, the late answer and the call after the version
    // change.
    const std::vector<std::string> outcomes{"fault", "ok",      "fault", "fault",
                                            "fault", "dropped", "ok",    "ok"};
    // The first login comes before the outcomes compared.
    const auto events = journal();
    ASSERT_GE(events.size(), before + 1 + outcomes.size());
    const std::size_t first = events.size() - outcomes.size();
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(events[first + i].dump());
        EXPECT_EQ(events[first + i]["outcome"], outcomes[i]);
    }
    // Index 2 is the call without a header, 3 the first planted fault and 6 the delayed answer.
    EXPECT_EQ(events[first + 2]["sessionKey"], nullptr);
    EXPECT_EQ(events[first + 3]["planned"], true);
    EXPECT_EQ(events[first + 6]["delayedMs"], 400);
}

TEST_F(BaywardLabTest, OtherPathsAndUnknownUsersAreRefused)
{
    Client client;
    _qvbw__getSoapInterfaceInfoResponse interface {
    };
    // The runtime passes an HTTP error status through as the result code, so the wrong path shows
    // up as 404 and not as a SOAP fault.
    EXPECT_EQ(soap_call_qvbw__getSoapInterfaceInfo(client.get(), "https://127.0.10.2/other", "",
                                                   &interface),
              404);
    EXPECT_EQ(client.login("Administrator", "wrong"), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "wsse:FailedAuthentication");
    // The standby Bayward answers too, and says where the request came.
    ASSERT_EQ(client.login("Administrator", "bw-admin-pass"), SOAP_OK);
    _qvbw__getBwInfoResponse info{};
    ASSERT_EQ(soap_call_qvbw__getBwInfo(client.get(), "https://127.0.10.3/qvbw", "", 2, &info),
              SOAP_OK);
    EXPECT_EQ(info.bwInfo.youAreHere, true_);
}

} // namespace
} // namespace tavu::sim
