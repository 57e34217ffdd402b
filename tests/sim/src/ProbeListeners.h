// Plain TCP listeners on the management port of every simulated module that
// runs no SOAP service: the program tests that a module answers a connection
// there before it talks to it, and these accept and close at once.
#pragma once

#include "UniqueFd.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tavu::sim {

class ProbeListeners {
public:
    ProbeListeners() = default;
    ~ProbeListeners() { stop(); }
    ProbeListeners(const ProbeListeners&) = delete;
    ProbeListeners& operator=(const ProbeListeners&) = delete;

    // Listens on `port` of every address (port 0: a free port each, see
    // ports()). Returns 0, or the errno of the first bind that failed, with
    // `failedAddress` naming it; nothing is left listening then.
    [[nodiscard]] int start(const std::vector<std::string>& addresses, std::uint16_t port,
                            std::string& failedAddress);
    void stop();

    // The bound port of each address, in the order given to start().
    [[nodiscard]] const std::vector<std::uint16_t>& ports() const { return ports_; }

    // Closes the listener of `address` (connections are refused) or opens
    // it again on the same port: a module that restarts. Opening an address
    // that start() was not given listens there on start()'s port: a module
    // whose port another service held until now.
    void setAway(const std::string& address, bool away);

    // Connections accepted so far.
    [[nodiscard]] long accepted() const { return accepted_.load(); }

private:
    void run();

    std::mutex mutex_; // guards sockets_ once running
    std::vector<std::string> addresses_;
    std::vector<UniqueFd> sockets_;
    std::vector<std::uint16_t> ports_;
    std::uint16_t port_ = 0; // the port start() was given
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::thread thread_;
    std::atomic<long> accepted_{0};
};

// Binds and listens on address:port (TCP, SO_REUSEADDR). Returns the socket,
// or an invalid one with `error` set to errno. Shared with the module farm.
// The socket does not block: an accept thread that polled a listener which
// was then closed and opened again under the same descriptor number finds no
// connection on the new one, and must not wait for one there while it holds
// its owner's lock. (The accepted connections block as usual.)
[[nodiscard]] UniqueFd listenTcp(const std::string& address, std::uint16_t port, int& error);

// Stops a listener before its descriptor is closed. Another thread may be
// inside poll() on it (poll holds the socket until it returns), or a child
// process just started may hold a copy of the descriptor until it closes
// what it inherited: either way the socket would go on listening after
// close(), and whoever listens on the address next (a module back from a
// short restart, the domain manager moving to the backup) would get
// "Address already in use". A shut-down socket listens no more at once.
void closeListener(UniqueFd& listener);

// Says on standard error that a module's listener could not be opened again
// (nothing when `error` is 0): the module then fails its test far from here,
// and the simulator's log says why.
void reportRefusedListen(const std::string& address, std::uint16_t port, int error);

} // namespace tavu::sim
