// Whether the process may run its FTP server on port 21. The kernel allows
// it with CAP_NET_BIND_SERVICE in the effective capability set (root has it
// unless it was dropped, as in some containers: root alone is not enough),
// or when net.ipv4.ip_unprivileged_port_start of this network namespace is
// 21 or below. Group memberships play no part here.
#pragma once

#include <string>

namespace tavu::platform {

inline constexpr int kFtpControlPort = 21;

// true when binding kFtpControlPort is allowed. Any doubt (unreadable /proc,
// failed capget) answers false: the caller then picks an unprivileged port.
[[nodiscard]] bool isAdminOrPowerUser() noexcept;

// The inputs of the answer above, for logging why (effectiveRoot only
// explains a refusal to root).
struct PortPrivilege {
    bool effectiveRoot = false;
    bool netBindCapability = false;
    // -1 when the kernel setting could not be read.
    int unprivilegedPortStart = -1;
};
[[nodiscard]] PortPrivilege readPortPrivilege() noexcept;

// Parses the text of the kernel's unprivileged-port-start setting: a decimal
// number 0..65536 and an optional line end; anything else gives -1.
[[nodiscard]] int parseUnprivilegedPortStart(const std::string& text) noexcept;

} // namespace tavu::platform
