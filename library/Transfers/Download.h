// Package download from an http, https or ftp URL into a local file.
#pragma once

#include <memory>
#include <netdb.h>
#include <string>

namespace tavu::transfers {

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
// A resolver result; freeing it frees the whole list.
using AddressList = std::unique_ptr<addrinfo, AddressListFree>;

// What one download works from, filled from the URL by fillDownloadRequest.
// Texts are NUL-terminated; the user and password are empty when the URL
// carries none.
struct DownloadRequest {
    char scheme[10] = {};    // "http", "https" or "ftp"
    char user[64] = {};
    char password[64] = {};
    char host[64] = {};      // an IPv6 literal without its brackets
    char port[10] = {};      // decimal: the URL's port or the scheme's default
    char path[256] = {};     // begins with "/"
    AddressList addresses;   // host and port resolved for stream sockets
};

// Fills `request` from `url`. 0; 19 "The specified URL is not valid" when the
// URL cannot be parsed, a piece is too long for its field, it names no file,
// its port is out of range, or a piece holds characters that would end a
// protocol line (control characters, and blanks in the path); 219 when the
// host cannot be resolved.
[[nodiscard]] int fillDownloadRequest(DownloadRequest& request, const std::string& url);

// Downloads `url` into `localFile`. 0 when the file holds the whole package;
// otherwise the result code of the failing step, and no file is left behind
// (a file that stood there before is replaced only by a complete download).
[[nodiscard]] int downloadUrl(const std::string& url, const std::string& localFile);

// The clients behind downloadUrl; each frees the request's addresses.
[[nodiscard]] int ftpGet(DownloadRequest& request, const std::string& localFile);
[[nodiscard]] int httpGet(DownloadRequest& request, const std::string& localFile);
[[nodiscard]] int httpsGet(DownloadRequest& request, const std::string& localFile);

} // namespace tavu::transfers
