// The Unix socket through which the module shells reach the simulator: one
// JSON request line, one JSON answer line per connection (the control
// channel's format, so the shell uses the same client). Unlike the control
// channel it serves connections side by side, since a module command such as
// apply.update may take a while and the modules of a lab run in parallel.
#pragma once

#include "UnixListener.h"

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace tavu::sim {

class FarmChannel {
public:
    using Handler = std::function<nlohmann::json(const nlohmann::json&)>;

    explicit FarmChannel(Handler handler) : handler_(std::move(handler)) {}
    ~FarmChannel() { stop(); }
    FarmChannel(const FarmChannel&) = delete;
    FarmChannel& operator=(const FarmChannel&) = delete;

    // Creates the socket at `path` and serves. Returns 0, or an errno value.
    [[nodiscard]] int start(const std::string& path);
    // Stops accepting, cuts open connections, waits for their threads.
    void stop();

private:
    struct Connection {
        int socket = -1; // guarded by mutex_
    };

    void accept(UniqueFd socket);
    void serve(Connection& connection, UniqueFd socket);

    Handler handler_;
    UnixListener listener_;
    std::mutex mutex_; // guards connections_
    ConnectionThreads<Connection> connections_{mutex_};
};

} // namespace tavu::sim
