// The control channel: a Unix socket through which a test steers the
// simulator while the program runs against it. Each request is one JSON
// object on one line ({"command": ..., ...}); each answer is one line
// {"ok": true, ...} or {"ok": false, "error": "..."}.
//
// Commands:
//   ping                                   liveness
//   state                                  the scenario as it stands now
//   sessions                               every live session with user and key
//   expireSessions {service, enclosure?, key?}
//   fault {service, operation, subcode?, reason?, code?, address?, count?}
//   drop  {service, operation, address?, count?}   close instead of answering
//   delay {service, operation, ms, address?, count?}
//   ferlo {enclosure, bay, ...}             a Fibre Channel module (FerloModule.h)
//   clearFaults
//   set {pointer, value}                   change the state (JSON pointer into
//                                          the "state" form; validated whole)
#pragma once

#include "FaultPlan.h"
#include "SimState.h"
#include "UnixListener.h"

#include <functional>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>

namespace tavu::sim {

class ControlChannel {
public:
    ControlChannel(SimState& state, FaultPlan& faults) : state_(state), faults_(faults) {}
    ~ControlChannel() { stop(); }
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;

    // Creates the socket at `path` (an existing socket file there is
    // replaced) and starts serving. Returns 0, or an errno value.
    [[nodiscard]] int start(const std::string& path);

    // Stops serving, waits for the thread and removes the socket file.
    void stop();

    // Answers one request; what the socket thread runs for each line.
    [[nodiscard]] nlohmann::json handle(const nlohmann::json& request);

    // Commands served elsewhere (the module farm's): asked for a command
    // this channel does not know; nullopt when it is unknown there too.
    // Set before start().
    using MoreCommands =
        std::function<std::optional<nlohmann::json>(const std::string&, const nlohmann::json&)>;
    void setMoreCommands(MoreCommands more) { more_ = std::move(more); }

private:
    void serve(int fd);

    SimState& state_;
    FaultPlan& faults_;
    MoreCommands more_;
    UnixListener listener_;
};

} // namespace tavu::sim
