/*
 * Helpers through which the lab tests steer the simulator's module farm and look at what it did.
 * Requests go out over the control socket named in the environment, while uploaded files are read
 * straight from the farm's local tree. The SSH events come from the simulator's journal, filtered
 * by address and members. Failures are reported to GoogleTest from inside the helpers, so callers
 * get a usable value back even then.
 */
#include "FarmControl.h"

#include "ControlClient.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace tavu::test {

std::string labEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr) {
        ADD_FAILURE() << name << " is not set: run this test in the simulator's lab";
        // Constructing a std::string from a null pointer is undefined, so the caller gets a path
        // to go on with.
        return "/nonexistent";
    }
    return value;
}

void farmControl(const nlohmann::json& request)
{
    nlohmann::json answer;
    // A failed ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(tavu::sim::controlRequest(labEnvironment("TAVU_SIM_CONTROL"), request, answer), 0);
    ASSERT_TRUE(answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
}

nlohmann::json farmState()
{
    nlohmann::json answer;
    // EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(tavu::sim::controlRequest(labEnvironment("TAVU_SIM_CONTROL"), {{"command", "state"}},
                                        answer),
              0);
    EXPECT_TRUE(answer.contains("state")) << answer.dump();
    return answer.contains("state") ? answer["state"] : nlohmann::json();
}

std::string farmTreeFile(const std::string& address, const std::string& remotePath)
{
    return labEnvironment("TAVU_SIM_FARM") + "/" + address + "/root" + remotePath;
}

void refuseNextLogin(const FarmModule& module)
{
    farmControl({{"command", "moduleFault"},
                 {"kind", "refuseLogin"},
                 {"address", module.address},
                 {"count", 1}});
}

void plantReply(const std::string& address, const std::string& command, const std::string& output,
                int exitStatus)
{
    farmControl({{"command", "moduleFault"},
                 {"kind", "exitStatus"},
                 {"address", address},
                 {"match", command},
                 {"output", output},
                 {"exitStatus", exitStatus},
                 {"count", 1}});
}

std::string crlf(const std::string& reply)
{
    std::string out;
    for (const char c : reply) {
        // A carriage return already there is kept: "a\r\n" becomes "a\r\r\n".
        out += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return out;
}

std::string echo(const std::string& command)
{
    return "\r\r" + command + "\r";
}

std::string fileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<nlohmann::json> farmSshEvents(const std::string& address, const nlohmann::json& filter)
{
    std::vector<nlohmann::json> found;
    std::string failure;
    const std::vector<nlohmann::json> journal = tavu::sim::settledJournal(failure);
    EXPECT_EQ(failure, "");
    for (const nlohmann::json& line : journal) {
        if (line.value("service", "") != "ssh" || line.value("address", "") != address) {
            continue;
        }
        bool matches = true;
        for (const auto& [key, value] : filter.items()) {
            // An empty filter matches every line of the address. contains() must come first:
            // operator[] on a const object is undefined for a missing key.
            matches = matches && line.contains(key) && line[key] == value;
        }
        if (matches) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<nlohmann::json> farmSshEventsAtLeast(const std::string& address,
                                                 const nlohmann::json& filter, std::size_t count)
{
    std::vector<nlohmann::json> found = farmSshEvents(address, filter);
    // Each round replaces the list, so no line is counted twice. Running out of attempts raises no
    // failure; the caller must check the size.
    for (int attempt = 0; attempt < 100 && found.size() < count; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        found = farmSshEvents(address, filter);
    }
    return found;
}

std::size_t farmUploadsOf(const std::string& address, const std::string& path)
{
    const nlohmann::json filter{{"event", "sftp"}, {"operation", "write"}, {"path", path}};
    std::size_t count = 0;
    for (const nlohmann::json& line : farmSshEvents(address, filter)) {
        // Writes of 0, 3000000 and no recorded bytes count as one upload. The 0LL default makes
        // value() read a 64-bit number.
        count += line.value("bytes", 0LL) > 0 ? 1 : 0;
    }
    return count;
}

} // namespace tavu::test
