/*
 * Turns a stage word into a file path under /tmp on a module and looks up, writes or removes that
 * file over SFTP. The two lookups that take a TavuSftp use a session the caller already holds; the
 * other calls that reach a module open their own, bound to a local object. Both writers share one
 * helper, so they treat other module kinds and a failed login alike.
 */
#include "Enclosure/UpdateMarkers.h"

#include "Enclosure/FtpCredentials.h"
#include "Enclosure/ModuleIdentity.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleModels.h"
#include "TavuLog.h"

#include <array>

namespace {

// Prefix, word and terminating null share these bytes: "fwupdate-" takes 9, which leaves a word at
// most 246 characters.
constexpr std::size_t markerNameBytes = 256;

std::string markerPath(const std::string& word)
{
    // The words are the update engine's own constants; one that does not fit
    // is a programming error and ends the process in the guarded copy.
    std::array<char, markerNameBytes> name{};
    guardedCopy(name.data(), name.size(), "fwupdate-");
    guardedAppend(name.data(), name.size(), word.c_str());
    return std::string("/tmp/") + name.data();
}

int writeOnModule(const BayInfo_t& bay, const std::string& path, const char* sessionMessage)
{
    if (!isEnetModuleType(bay.moduleType)) {
        return 0;
    }
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0) {
        TAVU_LOG("%s", sessionMessage);
        return 52;
    }
    return session.sftp().writeFile(path);
}

} // namespace

bool updateMarkerExists(TavuSftp& sftp, const std::string& word)
{
    return sftp.fileExists(markerPath(word));
}

int lookUpUpdateMarker(TavuSftp& sftp, const std::string& word, bool& exists)
{
    return sftp.lookUpFile(markerPath(word), exists);
}

int lookUpImageInPlace(const std::string& address, const SecureBuffer& password, bool& inPlace)
{
    // Cleared before the login, so a failure leaves false behind; the result 1 then tells the
    // caller that this false is no answer.
    inPlace = false;
    ModuleSftpSession session;
    // The lookup runs only when open gave 0, and a failure of either step is folded into 1.
    return session.open(address, password) != 0 ||
                   lookUpUpdateMarker(session.sftp(), "updated", inPlace) != 0
               ? 1
               : 0;
}

int writeUpdateMarker(const BayInfo_t& bay, const std::string& word)
{
    return writeOnModule(bay, markerPath(word), "Failed to check for previous firmware updates.");
}

int removeUpdateMarker(const BayInfo_t& bay, const std::string& word)
{
    if (!isEnetModuleType(bay.moduleType)) {
        return 0;
    }
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0) {
        TAVU_LOG("Failed to check for previous firmware updates.");
        return -1;
    }
    const std::string path = markerPath(word);
    // The SFTP client takes an absent file as nothing to remove; here a
    // marker that is not there is a failed removal.
    if (!session.sftp().fileExists(path)) {
        return 1;
    }
    // Every removal failure becomes 1, which keeps -1 for a session that did not open.
    return session.sftp().removeFile(path) == 0 ? 0 : 1;
}

int touchOverrideSignaturesFile(const BayInfo_t& bay)
{
    return writeOnModule(bay, std::string(overrideSignaturesFile), "Failed to touch remote file.");
}

int getFtpCredentials(const BayInfo_t& bay, std::string& user, SecureBuffer& password)
{
    ModuleSftpSession session;
    if (const int result = session.open(bay.moduleAddress, bay.modulePassword); result != 0) {
        TAVU_LOG("SFTP create failed");
        return result;
    }
    SecureBuffer contents;
    // The buffer gets its fixed size before the read; when that fails, nothing is read.
    if (contents.resize(ftpCredentialFileBytes) != 0) {
        return 1;
    }
    if (const int result = session.sftp().readFileSecure(std::string(ftpCredentialFile), contents);
        result != 0) {
        TAVU_LOG("getFileContents failed");
        return result;
    }
    return parseFtpCredentials(contents, user, password);
}
