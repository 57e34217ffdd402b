#include "ZvmLab.h"

#include "Platform/Clock.h"
#include "TavuLog.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavu::sim::zvmlab {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : value;
}

std::string logPath()
{
    return environment("TAVU_SIM_DIR") + "/zvm-client.log";
}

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

constexpr std::uint32_t kPollMs = 20;

std::size_t journalLines()
{
    std::ifstream file(environment("TAVU_SIM_JOURNAL"));
    std::size_t lines = 0;
    std::string line;
    // A last line without its newline is still being written.
    while (std::getline(file, line) && !file.eof()) {
        ++lines;
    }
    return lines;
}

} // namespace

std::size_t journalSize()
{
    // Quiet first: a request answered just before may not be journaled yet,
    // and must not count as the next one's.
    constexpr int kPolls = 100;
    std::size_t lines = journalLines();
    for (int poll = 0; poll < kPolls; ++poll) {
        platform::sleepMs(kPollMs);
        const std::size_t now = journalLines();
        if (now == lines) {
            break;
        }
        lines = now;
    }
    return lines;
}

namespace {

std::vector<nlohmann::json> readZvmRequests(std::size_t from)
{
    std::vector<nlohmann::json> events;
    const std::vector<nlohmann::json> journal = readJournal(environment("TAVU_SIM_JOURNAL"));
    for (std::size_t index = from; index < journal.size(); ++index) {
        if (journal[index]["service"] == "zvm") {
            events.push_back(journal[index]);
        }
    }
    return events;
}

} // namespace

std::vector<nlohmann::json> zvmRequests(std::size_t from, std::size_t expected)
{
    // The simulator journals a request after it has answered it, so the
    // client may be back before the line is written.
    constexpr int kPolls = 100;
    for (int poll = 0; poll < kPolls && readZvmRequests(from).size() < expected; ++poll) {
        platform::sleepMs(kPollMs);
    }
    // A little longer, so a request more than expected shows too.
    platform::sleepMs(kPollMs);
    return readZvmRequests(from);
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
    if (original().is_null()) {
        original() = control({{"command", "state"}})["state"];
    }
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
    for (std::size_t index = 0; index < original()["enclosures"].size(); ++index) {
        const std::string pointer = "/enclosures/" + std::to_string(index) + "/modules";
        setState(pointer, original()["enclosures"][index]["modules"]);
    }
}

} // namespace tavu::sim::zvmlab
