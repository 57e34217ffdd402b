// Package locations given as http, https or ftp URLs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

enum UrlScheme : std::uint8_t { UrlSchemeNone = 0, UrlSchemeHttp = 1, UrlSchemeHttps = 2,
                                UrlSchemeFtp = 3 };

// The pieces of a parsed URL; all zero before parsing. Texts are
// NUL-terminated.
struct UrlInfo {
    std::uint8_t scheme;     // UrlScheme
    char schemeText[10];     // "http", "https" or "ftp"
    char host[64];           // host name or address, without brackets
    char portText[10];       // the port in decimal
    char directory[256];     // path before its last '/', '/' trimmed from both ends
    char fileName[64];       // path after its last '/' (the whole path without '/')
    char fullPath[256];      // "/" + path; empty when the URL has no path
    char user[64];           // ftp only
    char password[64];       // ftp only
    int hasCredentials;      // ftp only: 1 when user or password is given
    int port;
};

// Returns 1 when `url` was parsed into `out`, 0 when `url` is null or empty,
// `out` is null, the scheme is none of http://, https:// (any case) and
// ftp://, or a piece is too long for its field (it is never cut: a shortened
// host or path would name another server or file).
[[nodiscard]] int parseUrl(const char* url, UrlInfo* out);

// Where the password of the credentials in `url` stands: its offset and
// length. The credentials are read as parseUrl reads an ftp URL's (the text
// after "://" and any '@' at its start, up to the next '@'; the password
// follows its first ':'), whatever the scheme and whether or not the rest
// parses, so that a password typed into any URL can be kept out of sight.
// Nothing when the URL holds no password.
[[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>>
urlPasswordRange(std::string_view url);
