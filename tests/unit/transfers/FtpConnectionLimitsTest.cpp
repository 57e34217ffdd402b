#include "Transfers/FtpConnectionLimits.h"

#include "FakeClock.h"
#include "TavuLog.h"
#include "TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using tavu::ftp::Admission;
using tavu::ftp::admitConnection;
using tavu::ftp::OpenConnection;
using tavu::ftp::RefusalLog;

TEST(FtpConnectionLimitsTest, Admission)
{
    // Limits of two per address and four in all; connections oldest first.
    struct AdmissionCase {
        const char* name;
        std::vector<OpenConnection> open;
        const char* peer;
        bool accept;
        std::optional<std::size_t> evict;
        const char* refusal;
    };
    const AdmissionCase cases[] = {
        {"first connection", {}, "a", true, std::nullopt, ""},
        {"second from one address", {{"a", false}}, "a", true, std::nullopt, ""},
        {"third from one address",
         {{"a", true}, {"a", false}},
         "a",
         false,
         std::nullopt,
         "too many connections from this address"},
        {"another address beside a full one",
         {{"a", true}, {"a", false}},
         "b",
         true,
         std::nullopt,
         ""},
        {"full: the oldest not logged in makes room",
         {{"a", true}, {"b", false}, {"c", false}, {"d", true}},
         "e",
         true,
         1,
         ""},
        {"full: the peer's own waiting one makes room",
         {{"a", false}, {"b", true}, {"c", true}, {"d", true}},
         "a",
         true,
         0,
         ""},
        {"full of logged-in modules",
         {{"a", true}, {"b", true}, {"c", true}, {"d", true}},
         "e",
         false,
         std::nullopt,
         "too many connections"},
        {"a full address is refused before any room is made",
         {{"a", false}, {"a", false}, {"c", false}, {"d", false}},
         "a",
         false,
         std::nullopt,
         "too many connections from this address"},
    };
    for (const AdmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Admission admission = admitConnection(c.open, c.peer, {2, 4});
        EXPECT_EQ(admission.accept, c.accept);
        EXPECT_EQ(admission.evict, c.evict);
        EXPECT_EQ(admission.refusal, c.refusal);
    }
}

// A flood of refusals writes one line per interval, and no refusal goes
// uncounted.
TEST(FtpConnectionLimitsTest, RefusalLogIsRateLimited)
{
    tavu::platform::FakeClock clock;
    const tavu::platform::ScopedClock installed(clock);
    const tavu::test::TempDir dir;
    const std::string logPath = dir.file("tavu.log");
    getLogger()->setPath(logPath);
    RefusalLog log(10'000);
    for (int i = 0; i < 500; ++i) {
        log.refused("127.0.0.9", "too many connections from this address");
    }
    clock.sleepFor(std::chrono::seconds(9));
    log.refused("127.0.0.8", "too many connections");
    clock.sleepFor(std::chrono::seconds(1));
    log.refused("127.0.0.7", "too many connections");
    log.flush();
    log.flush();
    log.refused("127.0.0.6", "too many connections");
    log.refused("127.0.0.6", "too many connections");
    log.flush();
    const std::vector<std::string> lines = tavu::test::readLines(logPath);
    const std::vector<std::string> expected = {
        "Refused connection from 127.0.0.9: too many connections from this address",
        "Refused connection from 127.0.0.7: too many connections (and 500 more since the last "
        "such line)",
        "Refused connection from 127.0.0.6: too many connections",
        "Refused 1 more connections since the last such line",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].ends_with("] : " + expected[i])) << lines[i];
    }
}

} // namespace
