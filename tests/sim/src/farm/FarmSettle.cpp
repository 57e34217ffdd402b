// What the farm has taken in but not yet journalled, written before a test
// reads the journal (the control channel's "barrier"). Two kinds of event
// reach the journal after the client has had its answer: an SSH or FTP
// connection's logins and transfers, read from its server's log once the
// server has ended, which is after the client closed; and a file operation
// of a module's SFTP server, which is logged to the module's log socket
// before it is answered and journalled when the farm reads that socket.
#include "ModuleFarm.h"

#include <poll.h>
#include <set>
#include <thread>

namespace tavu::sim {
namespace {

// How often settle() looks again at the connections it waits for.
constexpr auto kSettlePoll = std::chrono::milliseconds(2);

// Whether the client of `socket` has closed its end (or the connection
// failed): its server is ending, and its log will be journalled.
bool clientGone(int socket)
{
    pollfd entry{socket, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

} // namespace

bool ModuleFarm::settle(std::chrono::steady_clock::time_point deadline, std::string& pending)
{
    std::vector<Peer*> peers;
    std::set<long> ending;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (Peer& peer : peers_) {
            peers.push_back(&peer);
        }
        // A socket of -1: the server has ended and its log is being read.
        connections_.forEachRunning([&ending](Connection& connection) {
            if (connection.socket < 0 || clientGone(connection.socket)) {
                ending.insert(connection.id);
            }
        });
    }
    // The messages already waiting were logged before their operations
    // were answered; messages sent from now on are not waited for.
    for (Peer* peer : peers) {
        readSyslog(*peer);
    }
    for (;;) {
        std::vector<std::string> left;
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            connections_.forEachRunning([&ending, &left](Connection& connection) {
                if (ending.count(connection.id) != 0) {
                    left.push_back((connection.ftp ? "FTP " : "SSH ") + connection.address);
                }
            });
        }
        if (left.empty()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            pending.clear();
            for (const std::string& each : left) {
                pending += (pending.empty() ? "" : ", ") + each;
            }
            return false;
        }
        std::this_thread::sleep_for(kSettlePoll);
    }
}

} // namespace tavu::sim
