// Counted refusals of the modules' SSH port, made by the kernel: a small
// socket-lookup filter in the simulator's network namespace answers the
// next N connection attempts to port 22 of an address with a reset, exactly
// as a host with nothing listening there does (the client's connect fails
// with "connection refused"), while the farm's listener stays open for the
// attempt after them. The count lives in the kernel, so no timer and no
// thread of the simulator stands between the N-th refusal and the next
// attempt being taken.
#pragma once

#include "UniqueFd.h"

#include <string>

namespace tavu::sim {

class ConnectionRefuser {
public:
    // Loads the filter into the calling process's network namespace.
    // Returns 0, or 1 with `error` set (a kernel without it, no rights).
    [[nodiscard]] int start(std::string& error);
    [[nodiscard]] bool active() const { return link_.valid(); }

    // The next `count` connections to port 22 of `address` (IPv4) are
    // refused; 0 ends a count. False when the filter is not active.
    bool refuse(const std::string& address, int count);
    // How many refusals of the count are still to come (0 once it is over,
    // negative when concurrent attempts took more), or 0 without a count.
    [[nodiscard]] int remaining(const std::string& address) const;

private:
    UniqueFd map_;
    UniqueFd program_;
    UniqueFd link_;
};

} // namespace tavu::sim
