// Fetching the configuration backup or the support dump from the domain
// manager: a multipart form posted over https to its CGI scripts, with a
// session key from a SOAP login, and the reply's body saved as a file.
#pragma once

#include "SecureBuffer.h"

#include <ctime>
#include <optional>
#include <string>

namespace tavu::transfers {

// What the domain manager is asked for.
enum ZvmFileKind : int { ZvmConfigBackup = 1, ZvmSupportDump = 2 };

// The CGI script for the endpoint kind (0 Bayward: "/cgi-bin/", 1 rack
// manager: "/zvm-bin/") and the file kind; empty for any other value.
[[nodiscard]] std::string getZvmCgiPath(int endpointKind, int fileKind);

// The name to save an offered file under: unchanged when its last "-" piece
// is longer than eight characters, else followed by the hour and minute of
// `now` (local time), two digits each.
[[nodiscard]] std::string makeTimeString(const std::string& fileName, const std::tm& now);
[[nodiscard]] std::string makeTimeString(const std::string& fileName);

// Where a caller's target path is saved: a bare file name, or a path whose
// first directory is "." or "..", is taken from the directory that holds the
// work directory ("../" in front); any other path is used as given.
[[nodiscard]] std::string formPostTargetPath(const std::string& targetPath);

// The file name the domain manager offered, reduced to its last path
// component; nothing when that is empty, "." or "..", or holds a control
// character, since such a name would land outside the intended directory
// or name no file at all.
[[nodiscard]] std::optional<std::string> safeOfferedName(const std::string& offered);

// The request: header block and multipart body, byte for byte. The caller
// wipes it after use (it holds the encryption password).
[[nodiscard]] std::string buildFormPostRequest(const std::string& cgiPath,
                                               const std::string& address, int fileKind,
                                               const std::string& sessionKey,
                                               const SecureBuffer& cryptPassword);

// Logs in to the domain manager at `address`, posts the form for `fileKind`
// to the script `endpointKind` selects, saves the reply's body under the
// offered name (with the time of day, see makeTimeString) or under
// `targetPath` when it is not empty, and logs out again. Within a library
// run the offered name and a relative target path are taken from the
// directory the program was started in (initialDirectory), never from the
// work directory; outside one, as formPostTargetPath says. Returns 0 or a
// result code of the error table: the login's own, 1 (no script for the
// kinds), 219, 61, 101 to 103, 8, 145 (read error or status not 200), 151
// (reply without a usable file name or with a malformed head), 22 (a file
// of the name to save under exists: it is never replaced), 23, 25. A
// failed save leaves no file behind.
[[nodiscard]] int httpsPostDownload(const std::string& address, const std::string& user,
                                    int fileKind, const std::string& targetPath,
                                    int endpointKind, const SecureBuffer& password,
                                    const SecureBuffer& cryptPassword);

} // namespace tavu::transfers
