// Runs inside the lab: the private network holds exactly the scenario's
// addresses, every module answers on its management port, and the control
// channel and journal are where the lab says.
#include "ControlClient.h"
#include "Scenario.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

class LabNetworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(environment("TAVU_SIM_CONTROL").empty())
            << "run this test through tests/sim/lab";
        std::string error;
        ASSERT_EQ(loadScenarioFile(environment("TAVU_SIM_SCENARIO"), scenario, error), 0) << error;
    }

    Scenario scenario;
};

// 0 when the peer accepted and closed, 1 when it accepted and kept the
// connection open, -1 when the connection was refused.
// `waitMs`: how long a connection that stays open is waited for; a listener
// that closes at once answers 0 well within it.
int probe(const std::string& address, std::uint16_t port, long waitMs = 2000)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{waitMs / 1000, (waitMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    int result = -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0) {
        char byte = 0;
        result = ::recv(fd, &byte, 1, 0) == 0 ? 0 : 1;
    }
    ::close(fd);
    return result;
}

TEST_F(LabNetworkTest, LoopbackHoldsTheScenarioAddressesAsHostRoutes)
{
    std::set<std::string> configured;
    ifaddrs* list = nullptr;
    ASSERT_EQ(::getifaddrs(&list), 0);
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            std::string(entry->ifa_name) != "lo") {
            continue;
        }
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        const auto* mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask);
        ::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text));
        if (mask->sin_addr.s_addr == 0xFFFFFFFFu) {
            configured.insert(text);
        }
    }
    ::freeifaddrs(list);
    const std::vector<std::string> wanted = scenarioAddresses(scenario);
    EXPECT_EQ(configured, std::set<std::string>(wanted.begin(), wanted.end()));
}

TEST_F(LabNetworkTest, EveryModuleAnswersOnItsManagementPort)
{
    const std::string manager = domainManagerAddress(scenario);
    const std::vector<std::string> faces = domainModuleAddresses(scenario);
    int probed = 0;
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const auto& [bay, module] : enclosure.modules) {
            if (module.address.empty() || module.address == manager) {
                continue;
            }
            SCOPED_TRACE(module.address);
            // A domain module's face of the domain manager is a TLS server,
            // which waits for the client; the other modules close at once.
            const bool soap = std::find(faces.begin(), faces.end(), module.address) != faces.end();
            // A TLS server that stays open needs no long wait to show it.
            EXPECT_EQ(probe(module.address, 443, soap ? 300 : 2000), soap ? 1 : 0);
            if (module.moduleType == "ZV-FC") {
                EXPECT_EQ(probe(module.address, 21), 0);
            }
            ++probed;
        }
    }
    EXPECT_GT(probed, 0);
    // An address the scenario does not use has no listener.
    EXPECT_EQ(probe("127.0.30.1", 443), -1);
}

TEST_F(LabNetworkTest, ControlChannelServesTheScenarioState)
{
    nlohmann::json answer;
    ASSERT_EQ(controlRequest(environment("TAVU_SIM_CONTROL"), {{"command", "state"}}, answer), 0);
    ASSERT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["state"], scenarioToJson(scenario));
    EXPECT_TRUE(std::filesystem::exists(environment("TAVU_SIM_JOURNAL")));
    EXPECT_TRUE(std::filesystem::exists(environment("TAVU_SIM_CERT")));
}

} // namespace
} // namespace tavu::sim
