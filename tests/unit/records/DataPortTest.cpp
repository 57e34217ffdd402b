/*
 * Checks the search for a free port in a range, getDataPort(), and the check of a single port,
 * check_ftp_inUse(), against real sockets. Both ends of a range are excluded, and the chosen port
 * comes back whole and split into a high and a low byte. Tests make ports busy with listeners from
 * takeConsecutivePorts(); the vector passed to it owns them, so erasing or clearing an entry frees
 * the port. LogCapture points the library log to a scratch file to show what a search writes.
 */
#include "FtpPortCheck.h"
#include "ScratchRun.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1: the port counts as taken.
class Listener {
public:
    // Throws nothing when a step fails: the socket is closed, the descriptor stays -1 and ok() is
    // false, so the caller can simply try another port.
    explicit Listener(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<unsigned short>(port));
        if (fd_ >= 0 &&
            (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
             ::listen(fd_, 1) != 0)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~Listener()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Two copies would close the same descriptor twice. The listeners are therefore kept in
    // unique_ptrs, which a vector can move.
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    [[nodiscard]] bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Takes `count` consecutive ports and returns the first; the listeners keep
// them taken.
int takeConsecutivePorts(int count, std::vector<std::unique_ptr<Listener>>& held)
{
    std::mt19937 generator{std::random_device{}()};
    // Stopping at 60000 leaves room for the ports that follow: a run of five from there ends at
    // 60004, below 65535.
    std::uniform_int_distribution<int> base(20000, 60000);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int first = base(generator);
        // Closes what the previous try had taken before it met a busy port.
        held.clear();
        for (int port = first; port < first + count; ++port) {
            auto listener = std::make_unique<Listener>(port);
            if (!listener->ok()) {
                // Leaves the vector shorter than count, which the size check below turns into
                // another try from a new base.
                break;
            }
            held.push_back(std::move(listener));
        }
        if (static_cast<int>(held.size()) == count) {
            return first;
        }
    }
    held.clear();
    // Given after 200 failed tries, with nothing held. Callers check for a value above 0 before
    // they use the port.
    return -1;
}

TEST(DataPort, RangeWithOnePortAlwaysGivesIt)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int port = takeConsecutivePorts(1, held);
    ASSERT_GT(port, 0);
    // The port was taken to find one that is free; it has to be let go before the search can
    // return it.
    held.clear();
    for (int i = 0; i < 5; ++i) {
        int low = -1;
        int high = -1;
        int chosen = -1;
        ASSERT_EQ(getDataPort(low, high, port - 1, port + 1, chosen), 0);
        EXPECT_EQ(chosen, port);
        EXPECT_EQ(high * 256 + low, port);
        // The sum alone would also accept a byte pair such as 77 and 288 for port 20000. These
        // checks demand the proper split, 78 and 32.
        EXPECT_EQ(high, port / 256);
        EXPECT_EQ(low, port % 256);
    }
}

TEST(DataPort, RangeWithoutInnerPortIsRefused)
{
    struct Case {
        int first;
        int last;
    };
    // The first two ranges have no port strictly between their ends, the third runs backwards, and
    // the last two reach below 0 and above 65535. The port must stay untouched in each case.
    for (const Case c : {Case{2000, 2000}, Case{2000, 2001}, Case{2005, 2000}, Case{-5, 10},
                         Case{65530, 65600}}) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        int low = -1;
        int high = -1;
        int port = -1;
        EXPECT_EQ(getDataPort(low, high, c.first, c.last, port), TAVU_INVALID_PARAMETER);
        EXPECT_EQ(port, -1);
    }
}

TEST(DataPort, FullRangeEndsWithAnError)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int first = takeConsecutivePorts(3, held);
    ASSERT_GT(first, 0);
    int low = -1;
    int high = -1;
    int port = -1;
    // The ends are excluded, so the search covers first to first + 2, the three ports that are
    // held.
    EXPECT_EQ(getDataPort(low, high, first - 1, first + 3, port), TAVU_FAILED);
    EXPECT_EQ(port, -1);
}

TEST(DataPort, BusyRangeGivesTheFreePort)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int first = takeConsecutivePorts(5, held);
    ASSERT_GT(first, 0);
    const int freePort = first + 2;
    // Index 2 is the listener on first + 2, so the one free port lies in the middle of five.
    held.erase(held.begin() + 2);
    // Ports are drawn at random, so the search is repeated: it must reach the free port whichever
    // busy ones it draws first.
    for (int i = 0; i < 10; ++i) {
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, first - 1, first + 5, port), 0);
        EXPECT_EQ(port, freePort);
    }
}

TEST(DataPort, DrawsReachTheWholeRange)
{
    std::set<int> ports;
    bool aboveOldLimit = false;
    // About half of the range lies above 1024 + 32767 = 33791, so with even draws it is
    // practically impossible that all 64 stay below. Repeats are allowed, hence the modest demand
    // for more than 32 different ports.
    for (int i = 0; i < 64; ++i) {
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, 1024, 65535, port), 0);
        EXPECT_GT(port, 1024);
        EXPECT_LT(port, 65535);
        // A draw limited to 15 random bits never passes first + 32767.
        aboveOldLimit = aboveOldLimit || port > 1024 + 32767;
        ports.insert(port);
    }
    EXPECT_TRUE(aboveOldLimit);
    EXPECT_GT(ports.size(), 32U);
}

// The library log in a scratch file while it lives; the log's path is put
// back afterwards.
class LogCapture {
public:
    // The old path is saved in the initializer, before the body points the logger to the scratch
    // file.
    LogCapture() : savedPath_(getLogger()->getPath())
    {
        char pattern[] = "/tmp/data-port-log-XXXXXX";
        if (::mkdtemp(pattern) != nullptr) {
            directory_ = pattern;
        }
        getLogger()->setPath((directory_ / "tavu.log").string());
    }
    ~LogCapture()
    {
        // The logger goes back to its old path before the directory is removed, so it no longer
        // points there. The error_code form of remove_all() reports a failure without throwing,
        // which a destructor must not do.
        getLogger()->setPath(savedPath_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages written so far, without the record's time and source.
    [[nodiscard]] std::vector<std::string> messages() const
    {
        std::vector<std::string> result;
        for (const std::string& line : records_test::readLines(directory_ / "tavu.log")) {
            // The message starts four characters after the mark, the length of "] : ". A line
            // without the mark is kept whole.
            const auto mark = line.find("] : ");
            result.push_back(mark == std::string::npos ? line : line.substr(mark + 4));
        }
        return result;
    }

private:
    std::string savedPath_;
    std::filesystem::path directory_;
};

// A search is one line when it finds nothing and the chosen port's lines when
// it finds one, never a line per port it looked at: a range that is full
// would otherwise write hundreds of lines for every connection that asks.
TEST(DataPort, SearchLogsItsOutcomeNotEachPort)
{
    {
        std::vector<std::unique_ptr<Listener>> held;
        const int first = takeConsecutivePorts(3, held);
        ASSERT_GT(first, 0);
        const LogCapture log;
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, first - 1, first + 3, port), TAVU_FAILED);
        const std::vector<std::string> expected = {
            "No free data port between " + std::to_string(first - 1) + " and " +
            std::to_string(first + 3) + " after 3 attempts (3 in use, 0 not checkable)"};
        // Comparing the whole list shows that this is the single line written. Three attempts for
        // three ports also means that no port was tried twice.
        EXPECT_EQ(log.messages(), expected);
    }
    {
        std::vector<std::unique_ptr<Listener>> held;
        const int first = takeConsecutivePorts(5, held);
        ASSERT_GT(first, 0);
        const int freePort = first + 4;
        // Frees the last of the five, first + 4.
        held.pop_back();
        const LogCapture log;
        int low = -1;
        int high = -1;
        int port = -1;
        ASSERT_EQ(getDataPort(low, high, first - 1, first + 5, port), TAVU_SUCCESS);
        ASSERT_EQ(port, freePort);
        const std::vector<std::string> lines = log.messages();
        const std::string p = std::to_string(freePort);
        const std::vector<std::string> chosen = {"Got data port " + p,
                                                 "Port " + p + " not in use. Passing it up."};
        // Ports drawn before the free one are counted in one line.
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), chosen);
        // The count depends on the draw: two lines when the free port came first, three when busy
        // ports were drawn before it.
        if (lines.size() == 3) {
            EXPECT_TRUE(lines[0].starts_with("Ports drawn before a free one: ")) << lines[0];
            EXPECT_TRUE(lines[0].ends_with(" in use, 0 not checkable")) << lines[0];
        } else {
            EXPECT_EQ(lines.size(), 2U);
        }
    }
}

TEST(FtpPortCheck, TellsFreeFromTaken)
{
    std::vector<std::unique_ptr<Listener>> held;
    const int port = takeConsecutivePorts(1, held);
    ASSERT_GT(port, 0);
    // Starts at -1 so that the 1 or 0 must come from the call. The return value says whether the
    // check worked, and inUse carries the answer.
    int inUse = -1;
    EXPECT_EQ(check_ftp_inUse(port, inUse), 0);
    EXPECT_EQ(inUse, 1);
    held.clear();
    inUse = -1;
    EXPECT_EQ(check_ftp_inUse(port, inUse), 0);
    EXPECT_EQ(inUse, 0);
}

} // namespace
