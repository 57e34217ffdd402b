// Hexadecimal text of vendor information blocks, as the Bayward carries it.
#pragma once

#include "Scenario.h"

#include <string>
#include <string_view>

namespace tavu::sim {

// Upper-case digits, two per byte, first byte first.
[[nodiscard]] std::string toHex(const Bytes& bytes);

// Reads two digits (either case) per byte. Returns false, leaving `out`
// untouched, for an odd length or a character that is not a hex digit.
[[nodiscard]] bool fromHex(std::string_view text, Bytes& out);

// True for a dotted-quad IPv4 literal inside 127.0.0.0/8 that the program
// accepts as a peer address (it refuses 127.0.0.1) and that is not the
// network or broadcast address of the range.
[[nodiscard]] bool isSimAddress(const std::string& text);

} // namespace tavu::sim
