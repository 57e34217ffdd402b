#include "Enclosure/UpdateMarkers.h"

#include "Enclosure/FtpCredentials.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleModels.h"
#include "TavuLog.h"

#include <array>

namespace {

constexpr std::size_t markerNameBytes = 256;

bool isEthernetKind(int moduleType)
{
    switch (moduleType) {
    case MODULE_TYPE_ZV_ENET:
    case MODULE_TYPE_ZV_ENETFCOE:
    case MODULE_TYPE_ZV_RACK:
    case MODULE_TYPE_ZV_G2ENET:
    case MODULE_TYPE_ZV_G2ENETFCOE:
        return true;
    default:
        return false;
    }
}

std::string markerPath(const std::string& word)
{
    // The words are the update engine's own constants; one that does not fit
    // is a programming error and ends the process in the guarded copy.
    std::array<char, markerNameBytes> name{};
    guardedCopy(name.data(), name.size(), "fwupdate-");
    guardedAppend(name.data(), name.size(), word.c_str());
    return std::string("/tmp/") + name.data();
}

// The SFTP session of one call, ended on every path.
class BaySession {
public:
    BaySession() = default;
    ~BaySession()
    {
        sftp_.shutdown();
        sftp_.closeSession();
    }
    BaySession(const BaySession&) = delete;
    BaySession& operator=(const BaySession&) = delete;

    [[nodiscard]] int open(const BayInfo_t& bay)
    {
        return sftp_.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword);
    }
    TavuSftp& sftp() { return sftp_; }

private:
    TavuSftp sftp_;
};

int writeOnModule(const BayInfo_t& bay, const std::string& path, const char* sessionMessage)
{
    if (!isEthernetKind(bay.moduleType)) {
        return 0;
    }
    BaySession session;
    if (session.open(bay) != 0) {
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

int writeUpdateMarker(const BayInfo_t& bay, const std::string& word)
{
    return writeOnModule(bay, markerPath(word), "Failed to check for previous firmware updates.");
}

int removeUpdateMarker(const BayInfo_t& bay, const std::string& word)
{
    if (!isEthernetKind(bay.moduleType)) {
        return 0;
    }
    BaySession session;
    if (session.open(bay) != 0) {
        TAVU_LOG("Failed to check for previous firmware updates.");
        return -1;
    }
    const std::string path = markerPath(word);
    // The SFTP client takes an absent file as nothing to remove; here a
    // marker that is not there is a failed removal.
    if (!session.sftp().fileExists(path)) {
        return 1;
    }
    return session.sftp().removeFile(path) == 0 ? 0 : 1;
}

int touchOverrideSignaturesFile(const BayInfo_t& bay)
{
    return writeOnModule(bay, std::string(overrideSignaturesFile), "Failed to touch remote file.");
}

int getFtpCredentials(const BayInfo_t& bay, std::string& user, SecureBuffer& password)
{
    BaySession session;
    if (const int result = session.open(bay); result != 0) {
        TAVU_LOG("SFTP create failed");
        return result;
    }
    SecureBuffer contents;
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
