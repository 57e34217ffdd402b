#include "ControlClient.h"
#include "Journal.h"
#include "ProbeListeners.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace tavu::sim {
namespace {

TEST(JournalTest, WritesOneNumberedObjectPerLine)
{
    const std::string path = ::testing::TempDir() + "/journal-" + std::to_string(::getpid());
    std::remove(path.c_str());
    {
        Journal journal;
        journal.record({{"operation", "dropped without a file"}});
        ASSERT_EQ(journal.open(path), 0);
        journal.record({{"operation", "userLogIn"},
                        {"parameters",
                         {{"username", "Administrator"}, {"password", hiddenSecret("admin-pw")}}}});
        journal.record({{"operation", "getBwInfo"}, {"sessionKey", "abc"}});
    }
    std::ifstream file(path);
    std::string line;
    std::vector<nlohmann::json> events;
    while (std::getline(file, line)) {
        events.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["seq"], 1);
    EXPECT_EQ(events[0]["parameters"]["password"], "(hidden)");
    EXPECT_EQ(events[1]["seq"], 2);
    EXPECT_EQ(events[1]["sessionKey"], "abc");
    std::remove(path.c_str());

    Journal unwritable;
    EXPECT_EQ(unwritable.open("/nonexistent-dir/journal"), ENOENT);
}

// The simulator writes a long line in more than one piece: a test that
// reads the journal meanwhile finds the line's start without its newline.
TEST(JournalTest, ALineStillBeingWrittenIsReadOnceItIsWhole)
{
    const std::string path = ::testing::TempDir() + "/journal-part-" + std::to_string(::getpid());
    {
        std::ofstream file(path, std::ios::trunc);
        file << R"({"seq":2,"operation":"b"})" << '\n'
             << R"({"seq":1,"operation":"a"})" << '\n'
             << R"({"seq":3,"number)";
    }
    std::vector<nlohmann::json> events = readJournal(path);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["operation"], "a");
    EXPECT_EQ(events[1]["operation"], "b");
    {
        std::ofstream file(path, std::ios::app);
        file << R"(":7})" << '\n';
    }
    events = readJournal(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2]["number"], 7);
    std::remove(path.c_str());
}

// A request is journalled after its answer: the barrier waits for every
// request that arrived before it, and for none that arrived after.
TEST(JournalTest, WaitArrivedCoversEveryRequestBeforeItAndNoneAfter)
{
    const std::string path = ::testing::TempDir() + "/journal-wait-" + std::to_string(::getpid());
    std::remove(path.c_str());
    Journal journal;
    ASSERT_EQ(journal.open(path), 0);
    const auto soon = [] {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    };
    EXPECT_TRUE(journal.waitArrived(soon()));
    const long long first = journal.arrive();
    const long long second = journal.arrive();
    journal.record({{"seq", second}, {"operation", "answered second"}});
    EXPECT_FALSE(journal.waitArrived(soon()));
    // Recorded from another thread while the barrier waits: it then sees the
    // line in the file. A request that arrives meanwhile is not its to wait
    // for, nor is a line without a request (a farm's).
    long long third = 0;
    std::thread late([&journal, first, &third] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        third = journal.arrive();
        journal.record({{"operation", "farm line"}});
        journal.record({{"seq", first}, {"operation", "answered first"}});
    });
    EXPECT_TRUE(journal.waitArrived(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
    late.join();
    const std::vector<nlohmann::json> events = readJournal(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["operation"], "answered first");
    EXPECT_FALSE(journal.waitArrived(soon()));
    journal.record({{"seq", third}, {"operation", "answered third"}});
    EXPECT_TRUE(journal.waitArrived(soon()));
    std::remove(path.c_str());
}

TEST(JournalTest, SecretsKeepOnlyWhetherTheyWereSent)
{
    EXPECT_EQ(hiddenSecret(nullptr), nullptr);
    EXPECT_EQ(hiddenSecret(""), "");
    EXPECT_EQ(hiddenSecret("pw"), "(hidden)");
}

// Connects and waits (bounded) for the listener to accept and close.
bool acceptedAndClosed(const std::string& address, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    ::inet_pton(AF_INET, address.c_str(), &where.sin_addr);
    char byte = 0;
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0 &&
                    ::recv(fd, &byte, 1, 0) == 0;
    ::close(fd);
    return ok;
}

TEST(ProbeListenersTest, AcceptsOnEveryAddressUntilStopped)
{
    ProbeListeners listeners;
    std::string failed;
    const std::vector<std::string> addresses{"127.0.0.1", "127.0.0.2"};
    ASSERT_EQ(listeners.start(addresses, 0, failed), 0) << failed;
    ASSERT_EQ(listeners.ports().size(), 2u);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_TRUE(acceptedAndClosed(addresses[i], listeners.ports()[i]));
    }
    const std::vector<std::uint16_t> ports = listeners.ports();
    listeners.stop();
    EXPECT_EQ(listeners.accepted(), 2);
    EXPECT_FALSE(acceptedAndClosed(addresses[0], ports[0]));
}

// An address the listeners did not start with (where the domain manager's
// service ran until it moved) opens on demand and closes again.
TEST(ProbeListenersTest, AnAddressLeftByAServiceOpensAndCloses)
{
    ProbeListeners listeners;
    std::string failed;
    ASSERT_EQ(listeners.start({"127.0.0.1"}, 0, failed), 0) << failed;
    listeners.setAway("127.0.0.2", true); // not there: nothing to close
    ASSERT_EQ(listeners.ports().size(), 1u);
    listeners.setAway("127.0.0.2", false);
    ASSERT_EQ(listeners.ports().size(), 2u);
    const std::uint16_t port = listeners.ports()[1];
    EXPECT_TRUE(acceptedAndClosed("127.0.0.2", port));
    listeners.setAway("127.0.0.2", true);
    EXPECT_FALSE(acceptedAndClosed("127.0.0.2", port));
    listeners.setAway("127.0.0.2", false);
    EXPECT_EQ(listeners.ports().size(), 2u);
    EXPECT_TRUE(acceptedAndClosed("127.0.0.2", port));
    listeners.stop();
    EXPECT_EQ(listeners.accepted(), 2);
}

// Keeps the listeners' thread off the CPU while the test runs: the calling
// thread and the threads it starts share one CPU, and those started while
// it is in the idle class stay there (the calling thread leaves it). The
// listeners' thread then runs only while the test sleeps.
class OneCpu {
public:
    OneCpu()
    {
        ::pthread_getaffinity_np(::pthread_self(), sizeof(saved_), &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ::pthread_setaffinity_np(::pthread_self(), sizeof(one), &one);
        const sched_param none{};
        ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none);
    }
    ~OneCpu() { ::pthread_setaffinity_np(::pthread_self(), sizeof(saved_), &saved_); }
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;

    // The calling thread leaves the idle class; its later threads do not.
    [[nodiscard]] static bool leaveIdle()
    {
        const sched_param none{};
        return ::pthread_setschedparam(::pthread_self(), SCHED_OTHER, &none) == 0;
    }

private:
    cpu_set_t saved_{};
};

// A listener taken away frees its address at once, although the listeners'
// thread is still inside poll() on it: the domain manager's service, moving
// to that module, binds the address straight after.
TEST(ProbeListenersTest, AnAddressTakenAwayCanBeBoundAtOnce)
{
    ProbeListeners listeners;
    std::string failed;
    {
        OneCpu cpu;
        ASSERT_EQ(listeners.start({"127.0.0.3"}, 0, failed), 0) << failed;
        ASSERT_TRUE(OneCpu::leaveIdle()) << std::strerror(errno);
        const std::uint16_t port = listeners.ports()[0];
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            // The listeners' thread runs while this one sleeps: it polls.
            ::usleep(20000);
            listeners.setAway("127.0.0.3", true);
            int error = 0;
            UniqueFd service = listenTcp("127.0.0.3", port, error);
            ASSERT_TRUE(service.valid()) << std::strerror(error);
            service.reset();
            listeners.setAway("127.0.0.3", false);
        }
        EXPECT_TRUE(acceptedAndClosed("127.0.0.3", port));
    }
    listeners.stop();
}

// A module back at once must not leave the listeners' thread waiting in
// accept() on its new listener: when the old one is shut down the thread
// wakes, and if the address is listened on again before it looks, it finds
// the new listener under the old descriptor number, with no connection
// waiting. Here both threads share one CPU in the normal class, so the thread
// runs when it is woken, as it does on a busy machine. A thread waiting there
// holds the listeners' lock: the next round, or the stop, hangs and the test
// times out.
TEST(ProbeListenersTest, AModuleBackAtOnceLeavesTheThreadFree)
{
    ProbeListeners listeners;
    std::string failed;
    {
        OneCpu cpu;
        ASSERT_TRUE(OneCpu::leaveIdle()) << std::strerror(errno);
        ASSERT_EQ(listeners.start({"127.0.0.3"}, 0, failed), 0) << failed;
        for (int round = 0; round < 20000; ++round) {
            listeners.setAway("127.0.0.3", true);
            listeners.setAway("127.0.0.3", false);
        }
    }
    listeners.stop();
}

TEST(ProbeListenersTest, ABadAddressFailsTheStartAndNamesIt)
{
    ProbeListeners listeners;
    std::string failed;
    EXPECT_EQ(listeners.start({"127.0.0.1", "127.0.300.1"}, 0, failed), EINVAL);
    EXPECT_EQ(failed, "127.0.300.1");
    EXPECT_TRUE(listeners.ports().empty());
}

} // namespace
} // namespace tavu::sim
