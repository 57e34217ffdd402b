// Tell an IPv4 literal, an IPv6 literal and a host name apart. The results
// route a text to a Bayward endpoint or a download, so the rules are exact.
#pragma once

#include <string_view>

// Dotted quad of four decimal parts 0-255 (leading zeros allowed), 7 to 15
// characters; "0.0.0.0" and "127.0.0.1" are refused.
[[nodiscard]] bool isValidIpv4(std::string_view text);
// A numeric IPv6 literal. Never resolves a name.
[[nodiscard]] bool isValidIpv6(std::string_view text);
// Letters, digits, '-' and '.', labels of 1-63 characters that begin with a
// letter and neither begin nor end with '-', at most 255 characters.
[[nodiscard]] bool isHostName(std::string_view text);
[[nodiscard]] bool isIpv4Address(std::string_view text);
[[nodiscard]] bool isIpv6Address(std::string_view text);
[[nodiscard]] bool isIpAddress(std::string_view text);
