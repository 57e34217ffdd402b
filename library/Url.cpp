/*
 * Breaks a package URL into the fixed-size text fields of a UrlInfo, and finds the stretch of a
 * URL that holds a password. parseUrl takes the text apart from left to right: scheme, ftp
 * credentials, host and port, then path. The pieces are gathered in strings first and copied into
 * the fields at the end, so a URL that fails leaves the output zeroed. urlPasswordRange works on
 * the raw text by itself and needs no successful parse.
 */
#include "Url.h"

#include "StringTokenizer.h"
#include "StringUtil.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

struct UrlParts {
    std::uint8_t scheme = UrlSchemeNone;
    std::string schemeText;
    std::string authority;
    std::string path;
    std::string user;
    std::string password;
    int defaultPort = 0;
};

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool splitScheme(std::string_view url, UrlParts& parts, std::string& rest)
{
    struct Scheme {
        std::string_view prefix;
        bool anyCase;
        std::uint8_t scheme;
        const char* text;
        int port;
    };
    static constexpr Scheme schemes[] = {
        {"http://", true, UrlSchemeHttp, "http", 80},
        {"https://", true, UrlSchemeHttps, "https", 443},
        {"ftp://", false, UrlSchemeFtp, "ftp", 21},
    };
    for (const Scheme& s : schemes) {
        if (s.anyCase ? startsWithNoCase(url, s.prefix) : url.starts_with(s.prefix)) {
            parts.scheme = s.scheme;
            parts.schemeText = s.text;
            parts.defaultPort = s.port;
            rest = std::string(url.substr(s.prefix.size()));
            return true;
        }
    }
    return false;
}

// "user:password@remainder"; only the first two pieces at '@' count.
void splitFtpCredentials(std::string& rest, UrlParts& parts)
{
    StringTokenizer pieces("@", rest);
    if (pieces.countTokens() < 2) {
        rest = pieces.tokenAt(0);
        return;
    }
    const std::string userInfo = pieces.nextToken();
    rest = pieces.nextToken();
    const std::size_t colon = userInfo.find(':');
    parts.user = userInfo.substr(0, colon);
    if (colon != std::string::npos) {
        parts.password = userInfo.substr(colon + 1);
    }
}

void splitHostPort(const std::string& authority, std::string& host, int& port)
{
    std::string portText;
    bool hasPort = false;
    // A closing bracket marks an IPv6 address, whose own colons must not be read as the start of a
    // port. For [fe80::1]:8443 the bracket is at 8, the host is the 7 characters from 1, and the
    // port text is 8443.
    const std::size_t bracket = authority.find(']');
    if (bracket == std::string::npos) {
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
    } else {
        const std::size_t open = authority.find('[');
        const std::size_t begin = (open == std::string::npos || open > bracket) ? 0 : open + 1;
        host = authority.substr(begin, bracket - begin);
        if (authority.compare(bracket, 2, "]:") == 0) {
            hasPort = true;
            portText = authority.substr(bracket + 2);
        }
    }
    if (hasPort) {
        port = toInt(portText);
    }
}

// Copies `text` with its NUL; false when it does not fit.
template <std::size_t N>
bool fits(char (&field)[N], const std::string& text)
{
    // The NUL takes one place, so a field of 64 holds at most 63 characters.
    if (text.size() + 1 > N) {
        return false;
    }
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

} // namespace

int parseUrl(const char* url, UrlInfo* out)
{
    if (out == nullptr) {
        return 0;
    }
    *out = UrlInfo{};
    if (url == nullptr || *url == '\0') {
        return 0;
    }
    UrlParts parts;
    std::string rest;
    if (!splitScheme(url, parts, rest)) {
        return 0;
    }
    if (parts.scheme == UrlSchemeFtp) {
        // Done before the search for '/', so that a slash inside the password does not end the
        // authority.
        splitFtpCredentials(rest, parts);
    }
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string() : rest.substr(slash + 1);

    std::string host;
    int port = parts.defaultPort;
    splitHostPort(authority, host, port);

    std::string fullPath;
    std::string directory;
    std::string fileName;
    if (!path.empty()) {
        // For the path a/b/c.bin the full path is /a/b/c.bin, the file name c.bin and the
        // directory a/b. A path that ends in '/' gives an empty file name.
        fullPath = "/" + path;
        const std::size_t last = path.rfind('/');
        fileName = last == std::string::npos ? path : path.substr(last + 1);
        if (last != std::string::npos) {
            directory = path.substr(0, last);
            trimInPlace("/", directory);
        }
    }

    UrlInfo parsed{};
    const bool allFit = fits(parsed.schemeText, parts.schemeText) && fits(parsed.host, host) &&
                        fits(parsed.portText, toString(port)) &&
                        fits(parsed.directory, directory) && fits(parsed.fileName, fileName) &&
                        fits(parsed.fullPath, fullPath) && fits(parsed.user, parts.user) &&
                        fits(parsed.password, parts.password);
    if (!allFit) {
        return 0;
    }
    parsed.scheme = parts.scheme;
    parsed.hasCredentials = (!parts.user.empty() || !parts.password.empty()) ? 1 : 0;
    parsed.port = port;
    *out = parsed;
    return 1;
}

std::optional<std::pair<std::size_t, std::size_t>> urlPasswordRange(std::string_view url)
{
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t start = url.find_first_not_of('@', scheme + 3);
    const std::size_t at = start == std::string_view::npos ? start : url.find('@', start);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // The search stops at the '@', so that the colon before a port is not taken for the one before
    // a password.
    const std::size_t colon = url.substr(0, at).find(':', start);
    if (colon == std::string_view::npos || colon + 1 == at) {
        return std::nullopt;
    }
    return std::make_pair(colon + 1, at - colon - 1);
}
