/*
 * Checks three guards for a server's connections: admitConnection, which decides whether a
 * newcomer gets in and who makes room, and RefusalLog and LineBudget, which keep a flood from
 * filling the log. The admission test is a table of independent cases. The log tests run on a fake
 * clock, so windows pass without waiting, and read back the log file to count lines exactly. Both
 * log guards hold their counts between calls, so the order of calls and clock steps within a test
 * is part of what it checks.
 */
#include "Transfers/FtpConnectionLimits.h"

#include "FakeClock.h"
#include "TavuLog.h"
#include "TempDir.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tavu::ftp::Admission;
using tavu::ftp::admitConnection;
using tavu::ftp::LineBudget;
using tavu::ftp::OpenConnection;
using tavu::ftp::RefusalLog;

// The address limit comes first and counts logged-in and waiting connections alike: one session
// and three waiting make four, so a fifth is refused even with room in all. Below six in total a
// newcomer is then let in and nobody is displaced. When all six places are taken, the choice rests
// on waiting connections alone, and a logged-in one is not evicted.
TEST(FtpConnectionLimitsTest, Admission)
{
    // Limits of four per address and six in all; connections oldest first
    // (true: has logged in; a third true: from a module of the run). The
    // newcomer is a stranger unless `module` says otherwise.
    struct AdmissionCase {
        const char* name;
        std::vector<OpenConnection> open;
        const char* peer;
        bool accept;
        // Index into open of the connection to close, counted from 0. It is empty both when there
        // is room and when the newcomer is refused, so accept is needed to tell the two apart.
        std::optional<std::size_t> evict;
        const char* refusal;
        // Stays last with a default, so that rows for a stranger can leave it out.
        bool module = false;
    };
    // Among strangers, the address with the most waiting gives up its oldest, provided it holds at
    // least two more than the newcomer's address. With b at two and c at three, b is refused: the
    // swap would only turn the counts round. With c at three and nothing waiting for n, index 2,
    // the oldest c, goes. If the newcomer's own address holds the most, or ties for it, its own
    // oldest goes instead.
    const AdmissionCase cases[] = {
        {"first connection", {}, "a", true, std::nullopt, ""},
        {"second from one address", {{"a", false}}, "a", true, std::nullopt, ""},
        {"fifth from one address",
         {{"a", true}, {"a", false}, {"a", false}, {"a", false}},
         "a",
         false,
         std::nullopt,
         "too many connections from this address"},
        {"another address beside a full one",
         {{"a", true}, {"a", false}, {"a", false}, {"a", false}},
         "b",
         true,
         std::nullopt,
         ""},
        {"full: a module's first displaces the oldest of the address holding the most",
         {{"m", false}, {"b", false}, {"c", false}, {"c", false}, {"b", false}, {"c", false}},
         "n",
         true,
         2,
         ""},
        {"full: the address holding the most makes its own room",
         {{"m", false}, {"b", false}, {"c", false}, {"c", false}, {"b", false}, {"c", false}},
         "c",
         true,
         2,
         ""},
        {"full: one of several equal holders displaces only its own",
         {{"m", false}, {"b", false}, {"b", false}, {"c", false}, {"c", false}, {"m", false}},
         "b",
         true,
         1,
         ""},
        {"full: an address never displaces one holding just one more",
         {{"m", false}, {"b", false}, {"b", false}, {"c", false}, {"c", false}, {"c", false}},
         "b",
         false,
         std::nullopt,
         "too many connections"},
        {"full of single connections: a stranger displaces none (a module among them stays)",
         {{"m", false}, {"b", false}, {"c", false}, {"d", false}, {"e", false}, {"f", false}},
         "g",
         false,
         std::nullopt,
         "too many connections"},
        {"full: logged-in connections count for no address: a lone waiting one stays",
         {{"a", true}, {"a", true}, {"a", false}, {"b", false}, {"c", true}, {"d", true}},
         "e",
         false,
         std::nullopt,
         "too many connections"},
        {"full: the most that has none waiting is passed over for the next",
         {{"a", true}, {"a", true}, {"a", true}, {"b", false}, {"b", false}, {"c", true}},
         "d",
         true,
         3,
         ""},
        {"full: an address's lingering sessions do not hold its newcomer back",
         {{"a", true}, {"a", true}, {"b", false}, {"b", false}, {"c", true}, {"d", false}},
         "a",
         true,
         2,
         ""},
        {"full: the newcomer's waiting one and its sessions, against two waiting",
         {{"a", true}, {"a", false}, {"b", false}, {"b", false}, {"c", false}, {"c", false}},
         "a",
         false,
         std::nullopt,
         "too many connections"},
        {"full of logged-in modules",
         {{"a", true}, {"b", true}, {"c", true}, {"d", true}, {"e", true}, {"f", true}},
         "g",
         false,
         std::nullopt,
         "too many connections"},
        {"a full address is refused before any room is made",
         {{"a", false}, {"a", false}, {"a", false}, {"a", false}, {"e", false}, {"f", false}},
         "a",
         false,
         std::nullopt,
         "too many connections from this address"},
        {"full of single strangers: a module displaces the oldest",
         {{"b", false}, {"c", false}, {"d", true}, {"e", false}, {"f", false}, {"g", false}},
         "m",
         true,
         0,
         "",
         true},
        {"full: a module displaces the oldest of the stranger holding the most",
         {{"b", false}, {"c", false}, {"c", false}, {"d", false}, {"c", false}, {"b", false}},
         "m",
         true,
         1,
         "",
         true},
        {"full: a module with a session and a waiting one still displaces a stranger",
         {{"m", true, true},
          {"m", false, true},
          {"b", false},
          {"c", true},
          {"d", true},
          {"e", true}},
         "m",
         true,
         2,
         "",
         true},
        {"full: strangers never displace a module's waiting connections, however many",
         {{"m", false, true},
          {"m", false, true},
          {"m", false, true},
          {"b", false},
          {"c", false},
          {"d", false}},
         "e",
         false,
         std::nullopt,
         "too many connections"},
        {"full: a stranger holding the most among strangers makes its own room",
         {{"m", false, true},
          {"m", false, true},
          {"b", false},
          {"b", false},
          {"c", false},
          {"m", false, true}},
         "b",
         true,
         2,
         ""},
        {"full of modules: a module contends with modules as strangers do",
         {{"m", true, true},
          {"n", false, true},
          {"n", false, true},
          {"n", false, true},
          {"c", true},
          {"d", true}},
         "m",
         true,
         1,
         "",
         true},
        {"full of modules' lone waiting ones and sessions: a module is refused",
         {{"m", true, true},
          {"n", false, true},
          {"o", false, true},
          {"p", false, true},
          {"c", true},
          {"d", true}},
         "m",
         false,
         std::nullopt,
         "too many connections",
         true},
        {"a module's address keeps its own limit",
         {{"m", true, true},
          {"m", false, true},
          {"m", false, true},
          {"m", false, true},
          {"b", false},
          {"b", false}},
         "m",
         false,
         std::nullopt,
         "too many connections from this address",
         true},
    };
    // The module flag changes whom a newcomer may displace. A module takes the oldest waiting
    // connection of the stranger with the most, even where that stranger has just one. A stranger
    // cannot touch a module's, so against three waiting from m and single ones from b, c and d,
    // the newcomer e is refused. Only when no stranger is waiting do modules contend with each
    // other, and then by the same margin of two.
    for (const AdmissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The limits are four per address and six in all, and the rows are built around these
        // numbers.
        const Admission admission = admitConnection(c.open, c.peer, c.module, {4, 6});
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
    // The clock is declared before the guard that uses it, so it is destroyed after it.
    const tavu::platform::ScopedClock installed(clock);
    const tavu::test::TempDir dir;
    const std::string logPath = dir.file("tavu.log");
    // RefusalLog is given no path: it writes through the logger, which is pointed at a file in
    // this test's own directory so that the lines can be counted.
    getLogger()->setPath(logPath);
    RefusalLog log(10'000);
    // The first refusal is written at once and the other 499 are only counted.
    for (int i = 0; i < 500; ++i) {
        log.refused("127.0.0.9", "too many connections from this address");
    }
    clock.sleepFor(std::chrono::seconds(9));
    // At nine seconds the interval is still running, so this one brings the count to 500. At ten
    // seconds the next refusal is written and carries that count.
    log.refused("127.0.0.8", "too many connections");
    clock.sleepFor(std::chrono::seconds(1));
    log.refused("127.0.0.7", "too many connections");
    // With nothing counted, neither flush writes a line. The flush does end the interval: the next
    // refusal is written at once although the clock has not moved, and the one after it is counted
    // as the "1 more".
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
        // The log puts its own prefix before each message. Matching from the "] : " on ignores
        // what the prefix holds but still pins the start of the message.
        EXPECT_TRUE(lines[i].ends_with("] : " + expected[i])) << lines[i];
    }
}

// A budget of three lines per ten seconds: what each take answers, and the
// one line that counts what was left out.
TEST(FtpConnectionLimitsTest, LineBudgetLimitsLinesPerWindow)
{
    tavu::platform::FakeClock clock;
    const tavu::platform::ScopedClock installed(clock);
    const tavu::test::TempDir dir;
    const std::string logPath = dir.file("tavu.log");
    getLogger()->setPath(logPath);
    // The text is the tail of the report line, and the numbers are the lines allowed and the
    // window in milliseconds.
    LineBudget budget("connections that had not logged in", 3, 10'000);
    struct Step {
        int advanceSeconds;
        int lines;
        bool allowed;
    };
    // The steps share one budget, so each depends on those before it. A take is granted whole or
    // not at all, and a refused one uses up nothing: after two lines are taken, a record of two
    // fails but a single line still fits. The report of what was left out is not charged either,
    // or that single line would be refused.
    const Step steps[] = {
        {0, 1, true},   // a window opens
        {0, 2, true},   // fills it
        {0, 1, false},  // left out: 1
        {9, 1, false},  // still the same window: 2
        {0, 2, false},  // a record of two lines: 4
        {1, 2, true},   // a new window reports the 4 first
        {0, 2, false},  // does not fit in the one line left: 2
        {0, 1, true},   // the one line left
        {30, 1, true},  // long after: reports the 2
        {0, 1, true},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        // The clock moves before the take, so a step of 1 after one of 9 reaches ten seconds and
        // opens the new window. A step of 0 stays in the window.
        clock.sleepFor(std::chrono::seconds(step.advanceSeconds));
        EXPECT_EQ(budget.take(step.lines), step.allowed);
    }
    // The last window has used two of its three lines, so this record does not fit and leaves 2
    // for flush to report. The second flush finds nothing and writes nothing.
    EXPECT_FALSE(budget.take(2));
    budget.flush();
    budget.flush();
    const std::vector<std::string> lines = tavu::test::readLines(logPath);
    // Only the reports appear: take merely answers whether the caller may write, and writes none
    // of the caller's lines itself.
    const std::vector<std::string> expected = {
        "Left out 4 log lines about connections that had not logged in",
        "Left out 2 log lines about connections that had not logged in",
        "Left out 2 log lines about connections that had not logged in",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lines[i].ends_with("] : " + expected[i])) << lines[i];
    }
}

// Connection threads take from one budget at once: exactly its lines are
// handed out, and every other one is counted.
TEST(FtpConnectionLimitsTest, LineBudgetSharedByThreads)
{
    tavu::platform::FakeClock clock;
    const tavu::platform::ScopedClock installed(clock);
    const tavu::test::TempDir dir;
    const std::string logPath = dir.file("tavu.log");
    getLogger()->setPath(logPath);
    // The clock is never moved in this test, so all the takes fall into one window and 50 is the
    // total to be shared out.
    LineBudget budget("data ports that could not be had", 50, 10'000);
    constexpr int kThreads = 8;
    constexpr int kTakesEach = 200;
    // Sized before the threads start and never resized, with one element for each thread, so the
    // counters need no lock and the budget is the only thing the threads contend for.
    std::vector<int> allowed(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run.
        threads.emplace_back([&budget, &allowed, t] {
            for (int i = 0; i < kTakesEach; ++i) {
                allowed[static_cast<std::size_t>(t)] += budget.take() ? 1 : 0;
            }
        });
    }
    // Joining comes before the counts are read, as until then the threads may still be writing
    // them.
    for (std::thread& thread : threads) {
        thread.join();
    }
    int total = 0;
    for (const int count : allowed) {
        total += count;
    }
    EXPECT_EQ(total, 50);
    // No later window opens to bring out the report, so flush has to. Eight threads with 200 takes
    // each make 1600, less the 50 granted leaves 1550; a lost update in the count would show here.
    budget.flush();
    const std::vector<std::string> lines = tavu::test::readLines(logPath);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(lines[0].ends_with("] : Left out 1550 log lines about data ports that could not "
                                   "be had"))
        << lines[0];
}

} // namespace
