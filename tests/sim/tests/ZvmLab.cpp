/*
 * Supports the lab tests: it talks to the simulator over its control channel, reads back its
 * journal, and resets state between tests. State changes, planted faults and session counts go
 * through control(), which turns a failed or refused request into a test failure. Tests take a
 * journal position, call the client, and then pass that position to zvmRequests() to see what the
 * client sent. The fixture keeps one copy of the simulator's state for the whole process and
 * writes parts of it back after each test.
 */
#include "ZvmLab.h"

#include "TavuLog.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavu::sim::zvmlab {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, and building a std::string from null is
    // undefined, so unset and empty both come back as an empty string.
    return value == nullptr ? std::string() : value;
}

std::string logPath()
{
    return environment("TAVU_SIM_DIR") + "/zvm-client.log";
}

// Null until the first SetUp of the process fills it; later tests reuse that copy, and TearDown
// restores from it.
nlohmann::json& original()
{
    static nlohmann::json state;
    return state;
}

} // namespace

nlohmann::json control(const nlohmann::json& request)
{
    nlohmann::json answer;
    EXPECT_EQ(controlRequest(environment("TAVU_SIM_CONTROL"), request, answer), 0);
    // A missing "ok" reads as null and so fails too. The check does not stop the test, and callers
    // still get the answer.
    EXPECT_EQ(answer["ok"], true) << request.dump() << " -> " << answer.dump();
    return answer;
}

void setState(const std::string& pointer, const nlohmann::json& value)
{
    (void)control({{"command", "set"}, {"pointer", pointer}, {"value", value}});
}

void plantFault(const std::string& operation, const std::string& reason)
{
    (void)control({{"command", "fault"},
                   {"service", "zvm"},
                   {"operation", operation},
                   {"reason", reason},
                   {"count", 1}});
}

namespace {

// The journal once the simulator has journalled every request answered
// before.
std::vector<nlohmann::json> settled()
{
    std::string failure;
    std::vector<nlohmann::json> events = settledJournal(failure);
    EXPECT_EQ(failure, "");
    return events;
}

} // namespace

std::size_t journalSize()
{
    return settled().size();
}

std::vector<nlohmann::json> zvmRequests(std::size_t from)
{
    std::vector<nlohmann::json> events;
    const std::vector<nlohmann::json> journal = settled();
    // A `from` at or past the journal's end gives an empty list.
    for (std::size_t index = from; index < journal.size(); ++index) {
        if (journal[index]["service"] == "zvm") {
            events.push_back(journal[index]);
        }
    }
    return events;
}

std::vector<std::string> operations(const std::vector<nlohmann::json>& requests)
{
    std::vector<std::string> names;
    for (const nlohmann::json& request : requests) {
        names.push_back(request["operation"].get<std::string>());
    }
    return names;
}

nlohmann::json requestFor(const std::vector<nlohmann::json>& requests, const std::string& operation)
{
    for (const nlohmann::json& request : requests) {
        if (request["operation"] == operation) {
            return request;
        }
    }
    return nullptr;
}

std::size_t zvmSessions()
{
    std::size_t count = 0;
    const nlohmann::json answer = control({{"command", "sessions"}});
    for (const nlohmann::json& session : answer["sessions"]) {
        count += session["service"] == "zvm" ? 1U : 0U;
    }
    return count;
}

std::string libraryLog()
{
    std::ifstream file(logPath());
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void ZvmLabTest::SetUp()
{
    ASSERT_FALSE(environment("TAVU_SIM_CONTROL").empty()) << "run inside the lab";
    // Captured once, before a fixture test has changed anything, so a later test cannot make its
    // own changes the baseline.
    if (original().is_null()) {
        original() = control({{"command", "state"}})["state"];
    }
    // Emptied before the logger is pointed at it, so libraryLog() holds no records of earlier
    // tests.
    std::ofstream(logPath(), std::ios::trunc).close();
    TavuLog* logger = getLogger();
    ASSERT_NE(logger, nullptr);
    logger->setPath(logPath());
    journalStart_ = journalSize();
}

void ZvmLabTest::TearDown()
{
    (void)control({{"command", "clearFaults"}});
    (void)control({{"command", "expireSessions"}, {"service", "zvm"}});
    setState("/domain", original()["domain"]);
    // Only each enclosure's modules are written back; a test that changes another enclosure member
    // must restore it itself.
    for (std::size_t index = 0; index < original()["enclosures"].size(); ++index) {
        const std::string pointer = "/enclosures/" + std::to_string(index) + "/modules";
        setState(pointer, original()["enclosures"][index]["modules"]);
    }
}

} // namespace tavu::sim::zvmlab
