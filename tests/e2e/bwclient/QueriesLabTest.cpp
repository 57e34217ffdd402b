// The enclosure, manager and tray queries and tray power of the client
// against the simulated enclosure "enclosure8-domain".
#include "BwLab.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::test {
namespace {

// A TCP port on [::1] that the reachability tests can reach (listening: the
// kernel completes their connections without an accept) or not (bound, not
// listening: every connection is refused at once).
class Ipv6Listener {
public:
    ~Ipv6Listener()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The port, or 0.
    int open(bool listening = true)
    {
        fd_ = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            (listening && ::listen(fd_, 16) != 0) ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            return 0;
        }
        return ntohs(address.sin6_port);
    }

private:
    int fd_ = -1;
};

class Operations : public BwLabTest {
protected:
    Ipv6Listener ipv6Listener_;
    Ipv6Listener closedPort_;
};

nlohmann::json state()
{
    return control({{"command", "state"}})["state"];
}

void setState(const std::string& pointer, const nlohmann::json& value)
{
    control({{"command", "set"}, {"pointer", pointer}, {"value", value}});
}

TEST_F(Operations, EnclosureAndManagerQueries)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::string product;
    std::string serial;
    std::string name;
    ASSERT_EQ(fw_bw_get_EnclosureName(session.get(), product, serial, name), 0);
    EXPECT_EQ(product, "ZV BladeFrame tolk-l Enclosure");
    EXPECT_EQ(serial, "SIM10ENC");
    EXPECT_EQ(name, "sim-enclosure");
    int bays = 0;
    ASSERT_EQ(fw_bw_get_InterconnectTrayBays(session.get(), bays), 0);
    EXPECT_EQ(bays, 8);
    EXPECT_TRUE(logged("fw_bw_get_InterconnectTrayBays: number of bays = 8"));

    // The Bayward bay is found from the network information: bay 1 holds
    // the session's address, bay 2 does not.
    int matched = 0;
    EXPECT_EQ(fw_bw_get_BwNetworkInfo(session.get(), 2, matched), 73);
    EXPECT_EQ(matched, 0);
    std::string version;
    ASSERT_EQ(fw_bw_get_BwInfo(session.get(), version), 0);
    EXPECT_EQ(session->bwBay, 1);
    EXPECT_EQ(version, "4.50");
    int role = -1;
    ASSERT_EQ(fw_bw_get_BwRole(session.get(), role), 0);
    EXPECT_EQ(role, 4);
    EXPECT_TRUE(logged("Bayward Role: Active"));

    std::string interfaceName;
    std::string interfaceVersion;
    ASSERT_EQ(fw_bw_get_SoapInterfaceInfo(interfaceName, session.get(), interfaceVersion), 0);
    EXPECT_NE(interfaceName.find("Bayward"), std::string::npos);
}

TEST_F(Operations, DomainModeAndItsFailures)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    const nlohmann::json zvm = state()["enclosures"][0]["zvmMode"];
    int mode = -1;
    ASSERT_EQ(fw_bw_get_ZvmMode(session.get(), mode), 0);
    EXPECT_EQ(mode, zvm["isZvmMode"].get<bool>() ? 1 : 0);
    std::string domain;
    ASSERT_EQ(fw_bw_get_ZvmDomainName(session.get(), domain), 0);
    EXPECT_EQ(domain, zvm["zvmDomainName"].get<std::string>());

    control({{"command", "fault"},
             {"service", "bayward"},
             {"operation", "getBwZvmMode"},
             {"code", "SOAP-ENV:Receiver"},
             {"reason", "busy"},
             {"count", 2}});
    EXPECT_EQ(fw_bw_get_ZvmMode(session.get(), mode), 76);
    const std::string before = log();
    EXPECT_EQ(fw_bw_get_ZvmDomainName(session.get(), domain), 76);
    EXPECT_EQ(log(), before); // no log line, no re-login
}

TEST_F(Operations, VlanIdsByPosition)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    std::vector<int> ids(27, 0);
    ids[26] = 5;  // management: entry 24 is 0, so entry 26 counts
    ids[18] = 33; // tray bay 3
    setState("/enclosures/0/portVlanIds", ids);
    setState("/enclosures/0/vlanEnable", true);
    session->bwVersion = "3.00";
    ASSERT_EQ(fw_bw_get_VlanInfo(session.get()), 0);
    EXPECT_EQ(session->vlanEnabled, 1);
    EXPECT_EQ(session->vlanId, 5);
    int vlanId = 0;
    bool tagged = false;
    ASSERT_EQ(fw_bw_get_TrayVlanId(session.get(), 3, vlanId, tagged), 0);
    EXPECT_EQ(vlanId, 33);
    EXPECT_TRUE(tagged);
    ASSERT_EQ(fw_bw_get_TrayVlanId(session.get(), 4, vlanId, tagged), 0);
    EXPECT_EQ(vlanId, 0);
    EXPECT_FALSE(tagged);

    // A short port array: missing entries carry no VLAN id, nothing is read
    // past its end.
    setState("/enclosures/0/portVlanIds", std::vector<int>{1, 2, 3});
    ASSERT_EQ(fw_bw_get_TrayVlanId(session.get(), 8, vlanId, tagged), 0);
    EXPECT_EQ(vlanId, 0);
    ASSERT_EQ(fw_bw_get_VlanInfo(session.get()), 0);
    EXPECT_EQ(session->vlanId, 0);

    // Disabled: the management id stays as it was.
    setState("/enclosures/0/vlanEnable", false);
    session->vlanId = 12;
    ASSERT_EQ(fw_bw_get_VlanInfo(session.get()), 0);
    EXPECT_EQ(session->vlanEnabled, 0);
    EXPECT_EQ(session->vlanId, 12);
}

TEST_F(Operations, TrayQueries)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    session->bwVersion = "4.50";
    TrayStatus status;
    ASSERT_EQ(fw_bw_get_interconnectTrayStatus(session.get(), 1, &status), 0);
    EXPECT_EQ(status.presence, 3);
    EXPECT_EQ(status.operationalStatus, 2);
    EXPECT_EQ(status.power, 2);
    EXPECT_EQ(fw_bw_get_interconnectTrayStatus(session.get(), 1, nullptr), 1);
    EXPECT_TRUE(logged("status is null!!"));

    int type = -1;
    std::string name;
    std::string part;
    ASSERT_EQ(fw_bw_get_InterconnectTrayInfo(session.get(), 3, type, name, part), 0);
    EXPECT_EQ(name, "ZV FC2 Fibre Channel Module");
    EXPECT_EQ(part, "TVX-F300-01");
    std::string address;
    ASSERT_EQ(fw_bw_get_TrayIpAddress(session.get(), 1, address), 0);
    EXPECT_EQ(address, "127.0.10.11");

    int kind = TRAY_IPV6_LINK_LOCAL;
    ASSERT_EQ(fw_bw_get_TrayIpv6Address(session.get(), 1, 443, kind, address), 0);
    EXPECT_EQ(address, "fe80::10:1");
    kind = TRAY_IPV6_SLAAC1;
    address = "kept";
    EXPECT_EQ(fw_bw_get_TrayIpv6Address(session.get(), 1, 443, kind, address), 1);
    EXPECT_EQ(kind, TRAY_IPV6_SLAAC1);
    EXPECT_EQ(address, "kept");
}

TEST_F(Operations, MostPreferredReachableIpv6Address)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    session->bwVersion = "4.50";
    const int port = ipv6Listener_.open();
    ASSERT_GT(port, 0) << "no listener on [::1]";
    const int closed = closedPort_.open(false);
    ASSERT_GT(closed, 0) << "no port on [::1]";
    struct Case {
        const char* name;
        int port;
        nlohmann::json entries;
        int result;
        int kind;
        const char* address;
    };
    const auto entry = [](const char* name, const char* text) {
        return nlohmann::json{{"name", name}, {"text", text}};
    };
    const Case cases[] = {
        {"DHCP before link-local",
         port,
         {entry("swmIPv6LLAddress", "::1/128"), entry("swmIPv6DHCPAddress", "0:0::1/64")},
         0,
         TRAY_IPV6_DHCP,
         "0:0::1"},
        {"DHCP after link-local",
         port,
         {entry("swmIPv6DHCPAddress", "::1"), entry("swmIPv6LLAddress", "0::1")},
         0,
         TRAY_IPV6_DHCP,
         "::1"},
        {"QOLVI wins even last",
         port,
         {entry("swmIPv6DHCPAddress", "::1"), entry("swmIPv6QOLVIAddress", "0::0:1/64")},
         0,
         TRAY_IPV6_QOLVI,
         "0::0:1"},
        {"unreachable and invalid candidates",
         closed,
         {entry("swmIPv6DHCPAddress", "::1"), entry("swmIPv6LLAddress", "not:an:address::x"),
          entry("swmIPv6QOLVIAddress", "127.0.10.11")},
         1,
         TRAY_IPV6_NONE_REACHABLE,
         "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setState("/enclosures/0/modules/0/extraData", c.entries);
        int kind = TRAY_IPV6_MOST_PREFERRED;
        std::string address = "kept";
        EXPECT_EQ(fw_bw_get_TrayIpv6Address(session.get(), 1, c.port, kind, address), c.result);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(address, c.address);
    }
}

TEST_F(Operations, TrayPowerWaitsForTheReportedState)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    setState("/enclosures/0/powerTransitionPolls", 2);
    std::size_t mark = journalMark();
    ASSERT_EQ(fw_bw_setInterconnectTrayPower(session.get(), 5, TRAY_POWER_CYCLE), 0);
    auto operations = operationsSince(mark);
    EXPECT_EQ(count(operations, "setInterconnectTrayPower"), 2u);
    // Two answers still show the old state, the third the new one, per switch.
    EXPECT_EQ(count(operations, "getInterconnectTrayStatus"), 6u);
    TrayStatus status;
    ASSERT_EQ(fw_bw_get_interconnectTrayStatus(session.get(), 5, &status), 0);
    EXPECT_EQ(status.power, 2);

    setState("/enclosures/0/powerTransitionPolls", 0);
    mark = journalMark();
    ASSERT_EQ(fw_bw_setInterconnectTrayPower(session.get(), 5, TRAY_POWER_ON), 0);
    EXPECT_EQ(operationsSince(mark),
              (std::vector<std::string>{"setInterconnectTrayPower", "getInterconnectTrayStatus"}));
    ASSERT_EQ(fw_bw_setInterconnectTrayPower(session.get(), 5, TRAY_POWER_OFF), 0);
    ASSERT_EQ(fw_bw_get_interconnectTrayStatus(session.get(), 5, &status), 0);
    EXPECT_EQ(status.power, 3);
    EXPECT_TRUE(logged("Powering off interconnect bay 5"));
}

// Time that passes only when the code under test looks at it: each look
// costs five seconds of a slow Bayward, each pause what it asks for.
class SlowBaywardClock : public tavu::platform::Clock {
public:
    TimePoint now() override
    {
        now_ += std::chrono::seconds(5);
        return now_;
    }
    void sleepFor(Duration duration) override
    {
        pauses.push_back(duration);
        now_ += duration;
    }
    std::vector<Duration> pauses;

private:
    TimePoint now_{};
};

TEST_F(Operations, TrayPowerPollingIsPacedAndBounded)
{
    BwSessionPtr session = adminSession();
    ASSERT_NE(session, nullptr);
    // Bay 6 is switched on but keeps answering "off" for many polls.
    setState("/enclosures/0/modules/5/power", "POWER_OFF");
    setState("/enclosures/0/powerTransitionPolls", 100);
    SlowBaywardClock slow;
    const std::size_t mark = journalMark();
    {
        const tavu::platform::ScopedClock fake(slow);
        EXPECT_EQ(fw_bw_setInterconnectTrayPower(session.get(), 6, TRAY_POWER_ON), 1);
    }
    setState("/enclosures/0/powerTransitionPolls", 0);
    const auto operations = operationsSince(mark);
    const std::size_t polls = count(operations, "getInterconnectTrayStatus");
    EXPECT_GE(polls, 2u);
    EXPECT_LT(polls, 100u);
    // A pause between every two polls, none after the last.
    ASSERT_EQ(slow.pauses.size(), polls - 1);
    for (const auto& pause : slow.pauses) {
        EXPECT_EQ(pause, std::chrono::milliseconds(1000));
    }
    EXPECT_TRUE(logged("Interconnect bay 6 did not report power on within 300 seconds"));
}

} // namespace
} // namespace tavu::test
