#include "Transfers/Download.h"

#include "TavuLog.h"
#include "Url.h"

#include <cstring>
#include <openssl/crypto.h>
#include <string_view>
#include "TavuErrors.h"

namespace tavu::transfers {
namespace {

constexpr int kUrlNotValid = 19;

// Copies with the NUL; false when the text does not fit the field.
template <std::size_t N>
bool copyField(char (&field)[N], std::string_view text)
{
    if (text.size() + 1 > N) {
        return false;
    }
    std::memcpy(field, text.data(), text.size());
    field[text.size()] = '\0';
    return true;
}

// Every piece ends up in a protocol line (USER, PASS, RETR, GET): a control
// character would end that line early and smuggle in a command of the URL's
// choosing; a blank in the path would split the request line.
bool safeForProtocolLine(std::string_view text, bool allowBlank)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || (byte == ' ' && !allowBlank)) {
            return false;
        }
    }
    return true;
}

bool validPort(int port) { return port >= 1 && port <= 65535; }

int copyParsedUrl(DownloadRequest& request, const UrlInfo& url)
{
    const bool piecesSafe = safeForProtocolLine(url.user, true) &&
                            safeForProtocolLine(url.password, true) &&
                            safeForProtocolLine(url.host, false) &&
                            safeForProtocolLine(url.fullPath, false);
    if (!piecesSafe || url.host[0] == '\0' || url.fullPath[0] == '\0' || !validPort(url.port)) {
        return kUrlNotValid;
    }
    bool fits = copyField(request.scheme, url.schemeText) && copyField(request.host, url.host) &&
                copyField(request.port, url.portText) && copyField(request.path, url.fullPath);
    if (url.hasCredentials != 0) {
        if (url.user[0] != '\0') {
            fits = fits && copyField(request.user, url.user);
        }
        if (url.password[0] != '\0') {
            fits = fits && copyField(request.password, url.password);
        }
    }
    return fits ? 0 : kUrlNotValid;
}

} // namespace

int fillDownloadRequest(DownloadRequest& request, const std::string& url)
{
    request = DownloadRequest{};
    UrlInfo parsed{};
    // A NUL inside the text would hide the rest of the URL from the parser.
    if (url.find('\0') != std::string::npos || parseUrl(url.c_str(), &parsed) != 1) {
        return kUrlNotValid;
    }
    if (const int rc = copyParsedUrl(request, parsed); rc != 0) {
        request = DownloadRequest{};
        return rc;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(request.host, request.port, &hints, &found);
    request.addresses.reset(found);
    if (rc != 0 || found == nullptr) {
        TAVU_LOG("Failed to get address info for the hostname %s with error %d", request.host, rc);
        return TAVU_RESOLVE_FAILED;
    }
    return 0;
}

int downloadUrl(const std::string& url, const std::string& localFile)
{
    DownloadRequest request;
    if (const int rc = fillDownloadRequest(request, url); rc != 0) {
        return rc;
    }
    const std::string_view scheme = request.scheme;
    int rc = kUrlNotValid;
    if (scheme == "http") {
        rc = httpGet(request, localFile);
    } else if (scheme == "ftp") {
        rc = ftpGet(request, localFile);
    } else if (scheme == "https") {
        rc = httpsGet(request, localFile);
    }
    OPENSSL_cleanse(request.password, sizeof request.password);
    return rc;
}

} // namespace tavu::transfers
