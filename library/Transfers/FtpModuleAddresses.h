// The addresses of the modules an update run serves from the image FTP
// server, which it admits before strangers (admitConnection). Only a help in
// a crowd: a module whose connections come from another address is admitted
// as any client is.
#pragma once

#include "Transfers/FtpConnectionLimits.h"

#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavu::ftp {

class FtpModuleAddresses {
public:
    // Adds a module's address (dotted IPv4, as the server shows a peer).
    // False, and nothing added, for a text that is no IPv4 address.
    [[nodiscard]] bool add(std::string_view address);

    // Sets the `module` flag of each of `open` by its address; whether
    // `peer` is a module's address.
    [[nodiscard]] bool mark(std::span<OpenConnection> open, std::string_view peer) const;

    void clear();

private:
    mutable std::mutex lock_;
    std::vector<std::string> addresses_; // dotted; guarded by lock_
};

} // namespace tavu::ftp
