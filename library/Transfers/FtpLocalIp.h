// The address the image FTP server is reached at, as a module sees it.
#pragma once

#include <cstdint>
#include <string>

// The local IPv4 address through which `target` (dotted IPv4 text) is
// reached, found by a TCP connection to its port 443 (the Bayward's HTTPS
// port, which is known to listen). Empty text on failure, with the reason on
// standard error and in the library log; the caller decides what follows.
[[nodiscard]] std::string getlocalip(const std::string& target);
