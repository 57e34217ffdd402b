// The simulator's probe listeners give their address up at once when a
// module goes away, so that the next listener there (the domain manager
// moving to that module) can bind, however late the accept thread wakes; and
// a module that comes back at once does not leave the accept thread waiting
// on its new listener for a connection.
#include "ProbeListeners.h"

#include <cstring>
#include <sched.h>
#include <gtest/gtest.h>

namespace tavu::sim {
namespace {

// Keeps this thread, and the accept thread it starts, on one CPU: the accept
// thread then runs only when this one lets it, which makes the races below
// happen far more often (the bind race in every run; the accept race in most
// runs, depending on what else that CPU runs).
void runOnOneCpu()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed)) {
        ++cpu;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof(one), &one), 0);
}

TEST(ProbeListeners, AnAddressGoneAwayCanBeListenedOnAtOnce)
{
    runOnOneCpu();
    ProbeListeners probes;
    std::string failed;
    ASSERT_EQ(probes.start({"127.0.0.1"}, 0, failed), 0) << failed;
    const std::uint16_t port = probes.ports().at(0);
    // The accept thread sits in poll() on the listener, and the bind below
    // comes before it returns, as the domain manager's did on a busy machine.
    for (int round = 0; round < 5000; ++round) {
        probes.setAway("127.0.0.1", true);
        int error = 0;
        UniqueFd next = listenTcp("127.0.0.1", port, error);
        ASSERT_TRUE(next.valid()) << "round " << round << ": " << std::strerror(error);
        closeListener(next);
        probes.setAway("127.0.0.1", false);
    }
    probes.stop();
}

TEST(ProbeListeners, AModuleBackAtOnceLeavesTheAcceptThreadFree)
{
    runOnOneCpu();
    ProbeListeners probes;
    std::string failed;
    ASSERT_EQ(probes.start({"127.0.0.1"}, 0, failed), 0) << failed;
    // A listener shut down wakes the accept thread; when the address is
    // listened on again before that thread looks, it finds the new listener
    // under the old descriptor number, with no connection waiting.
    for (int round = 0; round < 20000; ++round) {
        probes.setAway("127.0.0.1", true);
        probes.setAway("127.0.0.1", false);
    }
    probes.stop(); // hangs while the accept thread waits on the new listener
}

} // namespace
} // namespace tavu::sim
