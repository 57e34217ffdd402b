#include "AddressUtil.h"

#include "StringTokenizer.h"
#include "StringUtil.h"

#include <memory>
#include <netdb.h>
#include <string>
#include <sys/socket.h>

namespace {

constexpr std::string_view hostNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.:-";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isValidLabel(std::string_view label)
{
    return !label.empty() && label.size() <= 63 && !isDigit(label.front()) &&
           label.front() != '-' && label.back() != '-';
}

} // namespace

bool isValidIpv4(std::string_view text)
{
    if (text.size() < 7 || text.size() > 15) {
        return false;
    }
    if (text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos) {
        return false;
    }
    if (!containsOnly(text, "0123456789.") || text == "0.0.0.0" || text == "127.0.0.1") {
        return false;
    }
    StringTokenizer parts(".", std::string(text));
    if (parts.countTokens() > 4) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        const std::string part = parts.nextToken();
        // Catches too few parts: "1.2.3" yields an empty fourth token, which becomes -1 and is
        // refused.
        const int value = part.empty() ? -1 : toInt(part);
        if (value < 0 || value > 255) {
            return false;
        }
    }
    return true;
}

bool isHostName(std::string_view text)
{
    if (text.empty() || text.size() > 255 || !containsOnly(text, hostNameCharacters)) {
        return false;
    }
    // The character set admits ':', so it is refused here; this keeps IPv6 literals from passing
    // as host names.
    if (text.front() == '.' || text.back() == '.' || text.find("..") != std::string_view::npos ||
        text.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = text.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? text.size() : dot;
        if (!isValidLabel(text.substr(start, end - start))) {
            return false;
        }
        // Steps past the dot. After the last label `start` is size + 1, which ends the loop: for
        // "ab.cd" it goes 0, 3, 6.
        start = end + 1;
    }
    return true;
}

bool isValidIpv6(std::string_view text)
{
    // An embedded NUL would hide the rest of the text from the resolver.
    if (text.empty() || isHostName(text) || text.find('\0') != std::string_view::npos) {
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_socktype = SOCK_STREAM;
    // An address check must not turn into a name lookup on the network.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    // A string_view need not end in NUL, but getaddrinfo expects a C string.
    const std::string host(text);
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) {
        return false;
    }
    // Frees the result list on return; reached only with a non-null list.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> release(found, &freeaddrinfo);
    return found->ai_family == AF_INET6;
}

bool isIpv4Address(std::string_view text)
{
    return !text.empty() && isValidIpv4(text);
}

bool isIpv6Address(std::string_view text)
{
    return !text.empty() && isValidIpv6(text);
}

bool isIpAddress(std::string_view text)
{
    return isValidIpv4(text) || isValidIpv6(text);
}
