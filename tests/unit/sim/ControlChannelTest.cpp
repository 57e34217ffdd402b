/*
 * Sends commands to a ControlChannel over its Unix socket and compares the answers with what the
 * objects behind it hold. The fixture starts the channel on a state and a fault plan that live in
 * the test process, so a test can plant something through ask() and then look at `faults` or
 * `state` directly. Direct access to the scenario inside the state takes state->mutex, since
 * requests may touch it meanwhile. The last test writes to the socket by hand, as it needs a line
 * that is not JSON.
 */
#include "ControlChannel.h"

#include "BaywardPeer.h"
#include "ControlClient.h"
#include "SimTestScenario.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace tavu::sim {
namespace {

class ControlChannelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scenario scenario;
        std::string error;
        ASSERT_EQ(parseScenario(test::smallScenario(), scenario, error), 0) << error;
        state = std::make_unique<SimState>(std::move(scenario));
        channel = std::make_unique<ControlChannel>(*state, faults);
        // The process id keeps test processes that run side by side off each other's socket. The
        // path must fit into sun_path, which holds 108 bytes on Linux.
        path = ::testing::TempDir() + "/control-" + std::to_string(::getpid()) + ".sock";
        ASSERT_EQ(channel->start(path), 0);
    }

    nlohmann::json ask(const nlohmann::json& request)
    {
        nlohmann::json answer;
        // EXPECT, because ASSERT cannot be used in a function that returns a value: after a failed
        // request the test goes on with whatever answer holds.
        EXPECT_EQ(controlRequest(path, request, answer), 0);
        return answer;
    }

    // Members are destroyed in reverse order, so the channel goes while the state and the fault
    // plan it was built on still exist. Keep it declared after them.
    std::unique_ptr<SimState> state;
    FaultPlan faults;
    std::unique_ptr<ControlChannel> channel;
    std::string path;
};

TEST_F(ControlChannelTest, PlantedFaultsApplyToTheirCallsOnly)
{
    EXPECT_EQ(ask({{"command", "ping"}}), (nlohmann::json{{"ok", true}}));
    EXPECT_TRUE(ask({{"command", "fault"},
                     {"service", "bayward"},
                     {"operation", "getBwInfo"},
                     {"subcode", "wsse:FailedAuthentication"},
                     {"count", 2}})["ok"]);
    EXPECT_TRUE(ask({{"command", "drop"},
                     {"service", "zvm"},
                     {"operation", "*"},
                     {"address", "127.0.10.11"}})["ok"]);
    EXPECT_TRUE(ask({{"command", "delay"},
                     {"service", "bayward"},
                     {"operation", "userLogIn"},
                     {"ms", 250}})["ok"]);

    // Asking for an operation without a planted fault yields nothing and uses up neither of the
    // two getBwInfo faults taken below.
    EXPECT_FALSE(faults.take("bayward", "127.0.10.2", "getBwStatus"));
    for (int call = 0; call < 2; ++call) {
        const auto fault = faults.take("bayward", "127.0.10.2", "getBwInfo");
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->kind, FaultKind::Fault);
        EXPECT_EQ(fault->subcode, "wsse:FailedAuthentication");
    }
    EXPECT_FALSE(faults.take("bayward", "127.0.10.2", "getBwInfo"));
    EXPECT_FALSE(faults.take("zvm", "127.0.10.12", "showEnclosure"));
    const auto drop = faults.take("zvm", "127.0.10.11", "showEnclosure");
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->kind, FaultKind::Drop);
    const auto delay = faults.take("bayward", "127.0.10.3", "userLogIn");
    ASSERT_TRUE(delay);
    EXPECT_EQ(delay->delayMs, 250);
    // Drop and delay were planted without a count and are used up by one call.
    EXPECT_EQ(faults.pending(), 0u);

    EXPECT_TRUE(ask({{"command", "fault"},
                     {"service", "bayward"},
                     {"operation", "*"},
                     {"reason", "boom"}})["ok"]);
    EXPECT_TRUE(ask({{"command", "clearFaults"}})["ok"]);
    EXPECT_EQ(faults.pending(), 0u);
}

TEST_F(ControlChannelTest, BadRequestsAreAnsweredWithTheirError)
{
    struct Case {
        nlohmann::json request;
        const char* error;
    };
    // "/enclosures/1" points just behind the single enclosure, so this set would append one; the
    // empty object is then refused for lacking productName. "enclosures" fails earlier, without
    // the leading slash of a JSON pointer. The unknown member "when" is an error and is not
    // ignored.
    const Case cases[] = {
        {{{"command", "dance"}}, "unknown command \"dance\""},
        {{{"verb", "ping"}}, "a request is an object with a \"command\" string"},
        {{{"command", "fault"}, {"service", "ftp"}, {"operation", "x"}, {"reason", "r"}},
         "service: \"ftp\" is not a known value"},
        {{{"command", "fault"}, {"service", "zvm"}, {"operation", "x"}},
         "reason: a fault needs a subcode or a reason"},
        {{{"command", "delay"}, {"service", "zvm"}, {"operation", "x"}}, "ms: is required"},
        {{{"command", "delay"}, {"service", "zvm"}, {"operation", "x"}, {"ms", 0}},
         "ms: must lie in 1..600000"},
        {{{"command", "drop"}, {"service", "zvm"}, {"operation", "x"}, {"when", 1}},
         "when: is not a known member"},
        {{{"command", "set"}, {"pointer", "enclosures"}, {"value", 1}},
         "set needs a JSON pointer text \"pointer\" and a \"value\""},
        {{{"command", "set"}, {"pointer", "/enclosures/0/modules/0/power"}, {"value", "HALF"}},
         "enclosures/0/modules/0/power: \"HALF\" is not a known value"},
        {{{"command", "set"}, {"pointer", "/enclosures/1"}, {"value", nlohmann::json::object()}},
         "enclosures/1/productName: is required"},
        {{{"command", "set"}, {"pointer", "/enclosures/0/modules/0/power"}},
         "set needs a JSON pointer text \"pointer\" and a \"value\""},
        {{{"command", "expireSessions"}, {"service", "bayward"}, {"enclosure", 3}},
         "no such enclosure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.dump());
        const nlohmann::json answer = ask(c.request);
        EXPECT_EQ(answer["ok"], false);
        EXPECT_EQ(answer["error"], c.error);
    }
    // A refused request leaves nothing behind: no fault is planted, and the module that was to get
    // "HALF" keeps its power.
    EXPECT_EQ(faults.pending(), 0u);
    EXPECT_EQ(state->snapshot()["enclosures"][0]["modules"][0]["power"], "POWER_ON");
}

TEST_F(ControlChannelTest, StateChangesAndSessionsAreVisible)
{
    const nlohmann::json changed = ask(
        {{"command", "set"}, {"pointer", "/enclosures/0/modules/1/power"}, {"value", "POWER_OFF"}});
    EXPECT_EQ(changed["ok"], true) << changed.dump();
    EXPECT_EQ(ask({{"command", "state"}})["state"]["enclosures"][0]["modules"][1]["power"],
              "POWER_OFF");

    // This login does not pass through the socket; the channel lists the session because both work
    // on the same state.
    BaywardPeer peer(*state, 0);
    std::string key;
    ASSERT_FALSE(peer.userLogIn("Administrator", "admin-pw", key));
    const nlohmann::json sessions = ask({{"command", "sessions"}})["sessions"];
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["user"], "Administrator");
    EXPECT_EQ(sessions[0]["key"], key);
    EXPECT_EQ(ask({{"command", "expireSessions"}, {"service", "bayward"}, {"key", key}})["expired"],
              1);
    EXPECT_TRUE(ask({{"command", "sessions"}})["sessions"].empty());
}

// A test sets one member while the simulator changes others (a module back
// from its restart takes its staged image): the set must not put back what
// the state held before it.
TEST_F(ControlChannelTest, ASetKeepsWhatTheSimulatorChangesMeanwhile)
{
    // With 50 microseconds of sleep after a step, the thread runs for at least 150 ms, which gives
    // the sets time to fall between its changes.
    constexpr int steps = 3000;
    std::atomic<bool> done{false};
    int rolledBack = 0;
    {
        const std::lock_guard<std::mutex> hold(state->mutex);
        // The key here is the bay, while the JSON pointer below counts array entries: modules[1]
        // and /modules/0 are the same module, changed in two different members.
        state->scenario.enclosures[0].modules[1].name = "0";
    }
    std::thread simulator([this, &done, &rolledBack] {
        for (int step = 1; step <= steps; ++step) {
            {
                const std::lock_guard<std::mutex> hold(state->mutex);
                std::string& name = state->scenario.enclosures[0].modules[1].name;
                // Counts lost changes: at step 5 the name must still be "4". A set that wrote back
                // a copy read after step 3 would leave "3".
                rolledBack += name != std::to_string(step - 1) ? 1 : 0;
                name = std::to_string(step);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        done = true;
    });
    int sets = 0;
    for (; !done; ++sets) {
        const nlohmann::json answer = ask({{"command", "set"},
                                           {"pointer", "/enclosures/0/modules/0/partNumber"},
                                           {"value", sets % 2 == 0 ? "PN-A" : "PN-B"}});
        ASSERT_EQ(answer["ok"], true) << answer.dump();
    }
    simulator.join();
    // rolledBack is a plain int, so it is read only after join() has ended the thread that writes
    // it.
    EXPECT_EQ(rolledBack, 0) << "of " << steps << " changes beside " << sets << " sets";
    const std::lock_guard<std::mutex> hold(state->mutex);
    // The last step has no successor to check it, so a rollback of the final name shows only here.
    EXPECT_EQ(state->scenario.enclosures[0].modules[1].name, std::to_string(steps));
}

TEST_F(ControlChannelTest, MalformedLinesGetAnAnswerAndStopRemovesTheSocket)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Both lines go out in one write: the second answer shows that the channel splits them and
    // keeps the connection after a bad one.
    const std::string lines = "{not json\n{\"command\":\"ping\"}\n";
    ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    std::string received;
    char chunk[256];
    // A stream may deliver the answers in pieces or together, so newlines are counted, not reads.
    while (std::count(received.begin(), received.end(), '\n') < 2) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        ASSERT_GT(n, 0);
        received.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // nlohmann::json writes object keys in sorted order, hence "error" before "ok".
    EXPECT_EQ(received, "{\"error\":\"the request is not valid JSON\",\"ok\":false}\n"
                        "{\"ok\":true}\n");

    channel->stop();
    EXPECT_FALSE(std::filesystem::exists(path));
    nlohmann::json answer;
    EXPECT_NE(controlRequest(path, {{"command", "ping"}}, answer), 0);
}

} // namespace
} // namespace tavu::sim
