/*
 * Composes an HTTP form post for a CGI endpoint and works out file names and target paths to go
 * with it. Nothing here sends data or opens a file: the functions turn their arguments into
 * strings and keep no state between calls. buildFormPostRequest writes the body before the
 * headers, since the headers must state its length.
 */
#include "Transfers/FormPost.h"

#include "StringTokenizer.h"

#include <array>
#include <openssl/crypto.h>
#include <cstdio>
#include <string_view>

namespace tavu::transfers {
namespace {

constexpr const char* kBoundary = "---------------------------7d833722f057c";
// A piece of the offered name longer than this already carries a time stamp
// of the domain manager's own.
constexpr std::size_t kStampedPieceLength = 8;

// A part or header line never leaves a copy of its text behind: the
// encryption password goes in as a view, and the request is reserved up
// front so that growing it never leaves an old block with the password.
constexpr std::size_t kRequestReserve = 4096;

void appendLine(std::string& out, std::string_view line)
{
    out += line;
    out += "\r\n";
}

void appendPart(std::string& body, const char* name, std::string_view value)
{
    appendLine(body, std::string("--") + kBoundary);
    appendLine(body, std::string("Content-Disposition: form-data; name=\"") + name + "\"");
    appendLine(body, "");
    appendLine(body, value);
}

} // namespace

// An endpointKind other than 0 or 1, or an unknown fileKind, gives an empty string, which a caller
// must check for before building a request.
std::string getZvmCgiPath(int endpointKind, int fileKind)
{
    static constexpr std::array<std::array<const char*, 2>, 2> kPaths = {{
        {"/cgi-bin/save_zv_config.cgi", "/cgi-bin/dump_zv_info.cgi"},
        {"/zvm-bin/save_zv_config.cgi", "/zvm-bin/dump_zv_info.cgi"},
    }};
    if (endpointKind < 0 || endpointKind > 1 ||
        (fileKind != ZvmConfigBackup && fileKind != ZvmSupportDump)) {
        return {};
    }
    // The column index relies on the two accepted file kinds having the values 1 and 2.
    return kPaths[static_cast<std::size_t>(endpointKind)][static_cast<std::size_t>(fileKind - 1)];
}

// Only the piece after the last dash decides. At 09:05, "zv-config" ends in a piece of 6
// characters and becomes "zv-config0905", while "dump-202401011230" ends in one of 12 and is
// returned unchanged.
std::string makeTimeString(const std::string& fileName, const std::tm& now)
{
    StringTokenizer pieces("-", fileName);
    const int count = pieces.countTokens();
    const std::string last = count > 0 ? pieces.tokenAt(count - 1) : std::string();
    if (last.size() > kStampedPieceLength) {
        return fileName;
    }
    std::array<char, 8> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%02d%02d", now.tm_hour % 100, now.tm_min % 100);
    return fileName + stamp.data();
}

std::string makeTimeString(const std::string& fileName)
{
    const std::time_t seconds = std::time(nullptr);
    std::tm now{};
    localtime_r(&seconds, &now);
    return makeTimeString(fileName, now);
}

// A relative path without a real directory in front gets "../": "a.zip" becomes "../a.zip" and
// "./a.zip" becomes ".././a.zip". "out/a.zip" and "/tmp/a.zip" stay as they are.
std::string formPostTargetPath(const std::string& targetPath)
{
    const std::size_t lastSlash = targetPath.rfind('/');
    std::string directory =
        lastSlash == std::string::npos ? std::string() : targetPath.substr(0, lastSlash + 1);
    const std::size_t begin = directory.find_first_not_of('/');
    directory = begin == std::string::npos ? std::string() : directory.substr(begin);
    while (!directory.empty() && directory.back() == '/') {
        directory.pop_back();
    }
    const std::string first = directory.substr(0, directory.find('/'));
    const bool absolute = !targetPath.empty() && targetPath.front() == '/';
    if (!absolute && (directory.empty() || first == "." || first == "..")) {
        return "../" + targetPath;
    }
    return targetPath;
}

// Keeps what follows the last slash or backslash, so "a/b\c.zip" gives "c.zip". A name ending in a
// separator leaves nothing and is refused.
std::optional<std::string> safeOfferedName(const std::string& offered)
{
    const std::size_t slash = offered.find_last_of("/\\");
    std::string name = slash == std::string::npos ? offered : offered.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") {
        return std::nullopt;
    }
    for (const char c : name) {
        // Where char is signed, a byte of 0x80 or more would compare as negative and be refused as
        // a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return std::nullopt;
        }
    }
    return name;
}

std::string buildFormPostRequest(const std::string& cgiPath, const std::string& address,
                                 int fileKind, const std::string& sessionKey,
                                 const SecureBuffer& cryptPassword)
{
    std::string body;
    body.reserve(kRequestReserve + cryptPassword.length());
    appendPart(body, "zvSessionKey", sessionKey);
    if (fileKind == ZvmConfigBackup) {
        appendPart(body, "fileType", "CONFIG_BACKUP");
        appendPart(body, "stylesheetUrl", "/Forms/domain/UploadFileResponse.xsl");
    }
    if (!cryptPassword.empty()) {
        appendPart(body, fileKind == ZvmConfigBackup ? "cryptKeyBackup" : "cryptKeyDebugDump",
                   std::string_view(cryptPassword.c_str(), cryptPassword.length()));
    }
    appendLine(body, std::string("--") + kBoundary + "--");
    // This extra line end follows the closing delimiter and is counted in Content-Length, as
    // body.size() is taken after it.
    appendLine(body, "");

    std::string request;
    request.reserve(kRequestReserve + body.size());
    appendLine(request, "POST " + cgiPath + " HTTP/1.1");
    appendLine(request, "Accept: */*");
    appendLine(request, "Accept-Language: en-us");
    appendLine(request, std::string("Content-Type: multipart/form-data; boundary=") + kBoundary);
    appendLine(request, "Accept-Encoding: gzip, deflate");
    appendLine(request, "User-Agent: ZevrinSupportUtility/1.3.0");
    appendLine(request, "Host: " + address);
    appendLine(request, "Content-Length: " + std::to_string(body.size()));
    appendLine(request, "Connection: Close");
    appendLine(request, "Cache-Control: no-cache");
    appendLine(request, "");
    request += body;
    // Wipes this copy of the password; a plain memset on a dying buffer could be optimized away.
    // The returned request still holds the password, so the caller has to wipe that one.
    OPENSSL_cleanse(body.data(), body.size());
    return request;
}

} // namespace tavu::transfers
