/*
 * Turns bytes into hex text and back through a strict parser, and tests IPv4 addresses as numbers;
 * no state is kept between calls.
 */
#include "Hex.h"

#include <arpa/inet.h>

namespace tavu::sim {
namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

std::string toHex(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

bool fromHex(std::string_view text, Bytes& out)
{
    if (text.size() % 2 != 0) {
        return false;
    }
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        // Checked before the digits are joined, since -1 would corrupt the byte; "3f" gives 3 and
        // 15, joined as 0x3F.
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    // Assigned only after every pair has passed, so a late bad digit costs the caller nothing;
    // empty text succeeds and empties the result.
    out = std::move(bytes);
    return true;
}

bool isSimAddress(const std::string& text)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.c_str(), &parsed) != 1) {
        return false;
    }
    const std::uint32_t host = ntohl(parsed.s_addr);
    const bool loopback = (host >> 24) == 127;
    const bool special = host == 0x7F000000u || host == 0x7F000001u || host == 0x7FFFFFFFu;
    return loopback && !special;
}

} // namespace tavu::sim
