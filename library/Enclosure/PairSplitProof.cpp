#include "Enclosure/PairSplitProof.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EnclosureRecords.h"
#include "FileUtil.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// The local name each archive is checked whole under, removed again.
constexpr const char* proofCheckName = "splitProofCheck.tgz";

bool splitModuleUp(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

// The bytes of the module's `remotePath` when it is a whole archive; none
// when it cannot be read or is not whole (logged).
std::optional<std::string> wholeArchiveBytes(ModuleSftpSession& session, const BayInfo_t& bay,
                                             const std::string& remotePath)
{
    const LocalFileRemover remover(proofCheckName);
    if (session->download(remotePath, proofCheckName) != 0) {
        TAVU_LOG("%s could not be read on %s", remotePath.c_str(), bay.moduleAddress.c_str());
        return std::nullopt;
    }
    if (checkWholeGzipTar(proofCheckName) != 0) {
        TAVU_LOG("%s on %s is no whole configuration archive", remotePath.c_str(),
                 bay.moduleAddress.c_str());
        return std::nullopt;
    }
    std::ifstream file(proofCheckName, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
        return std::nullopt;
    }
    return bytes;
}

// The module's archives at `paths`, in that order, read through one
// session: whole archives only. False (logged) at the first that is not.
bool readArchives(const BayInfo_t& bay, const std::vector<std::string>& paths,
                  std::vector<std::string>& bytes)
{
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0) {
        TAVU_LOG("Could not read the configuration archives of %s", bay.moduleAddress.c_str());
        return false;
    }
    bytes.clear();
    for (const std::string& path : paths) {
        std::optional<std::string> read = wholeArchiveBytes(session, bay, path);
        if (!read) {
            return false;
        }
        bytes.push_back(std::move(*read));
    }
    return true;
}

std::string keptPath(const std::string& version, const EnclosureInfo_t& enclosure)
{
    return std::string(zvmArchivesDirectory) + rollbackConfigName(version, enclosure.serialNumber);
}

// Whether the module has `path`: false (logged) when no session opens.
bool moduleHas(const BayInfo_t& bay, const std::string& path, bool& has)
{
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0) {
        TAVU_LOG("Could not read the configuration archives of %s", bay.moduleAddress.c_str());
        return false;
    }
    has = session->fileExists(path);
    return true;
}

bool readUpgradeProof(const EnclosureInfo_t& enclosure, const BayInfo_t& primary,
                      const BayInfo_t& backup)
{
    const std::string kept = keptPath(primary.firmwareRevision, enclosure);
    // A run that could not reach the primary left the copy on the backup
    // alone (keepOwnRollbackCopy); a copy the primary has must still match.
    bool primaryKeeps = false;
    std::vector<std::string> primaryBytes;
    std::vector<std::string> backupBytes;
    if (!moduleHas(primary, kept, primaryKeeps) ||
        !readArchives(primary,
                      primaryKeeps ? std::vector<std::string>{zvmConfigArchivePath, kept}
                                   : std::vector<std::string>{zvmConfigArchivePath},
                      primaryBytes) ||
        !readArchives(backup, {kept, zvmConfigArchivePath}, backupBytes)) {
        TAVU_LOG("The pair's archives do not show the split of an upgrade from %s",
                 primary.firmwareRevision.c_str());
        return false;
    }
    if (!primaryKeeps) {
        TAVU_LOG("%s keeps no %s: only %s's copy can show the split", primary.moduleAddress.c_str(),
                 kept.c_str(), backup.moduleAddress.c_str());
    }
    const std::string& primaryActive = primaryBytes[0];
    if ((primaryKeeps && primaryBytes[1] != primaryActive) || backupBytes[0] != primaryActive ||
        backupBytes[1] != primaryActive) {
        TAVU_LOG("The archives of %s and %s differ from %s's active archive: not the split of "
                 "an upgrade from %s",
                 primary.moduleAddress.c_str(), backup.moduleAddress.c_str(),
                 primary.moduleAddress.c_str(), primary.firmwareRevision.c_str());
        return false;
    }
    if (primaryKeeps) {
        TAVU_LOG("Both %s and %s keep %s and run on its bytes: the split of an upgrade from %s",
                 primary.moduleAddress.c_str(), backup.moduleAddress.c_str(), kept.c_str(),
                 primary.firmwareRevision.c_str());
    } else {
        TAVU_LOG("%s keeps %s, and both modules run on its bytes: the split of an upgrade from %s",
                 backup.moduleAddress.c_str(), kept.c_str(), primary.firmwareRevision.c_str());
    }
    return true;
}

// The backup on the older firmware must run on the very configuration the
// primary keeps for that firmware: a backup that reached the older version
// any other way (its own downgrade, an archive planted beside it) holds a
// configuration the domain never kept for it.
bool readRollbackProof(const EnclosureInfo_t& enclosure, const BayInfo_t& primary,
                       const BayInfo_t& backup)
{
    if (backup.firmwareRevision.empty()) {
        return false;
    }
    const std::string kept = keptPath(backup.firmwareRevision, enclosure);
    std::vector<std::string> primaryBytes;
    std::vector<std::string> backupBytes;
    if (!readArchives(primary, {kept}, primaryBytes) ||
        !readArchives(backup, {zvmConfigArchivePath}, backupBytes)) {
        TAVU_LOG("The pair's archives do not show the split of a rollback to %s",
                 backup.firmwareRevision.c_str());
        return false;
    }
    if (backupBytes[0] != primaryBytes[0]) {
        TAVU_LOG("The active archive of %s differs from %s on %s: not the split of a rollback "
                 "to %s",
                 backup.moduleAddress.c_str(), kept.c_str(), primary.moduleAddress.c_str(),
                 backup.firmwareRevision.c_str());
        return false;
    }
    TAVU_LOG("%s runs on the bytes of %s kept on %s: the split of a rollback to %s",
             backup.moduleAddress.c_str(), kept.c_str(), primary.moduleAddress.c_str(),
             backup.firmwareRevision.c_str());
    return true;
}

} // namespace

bool readPairSplitProof(EnclosureInfo_t& primaryEnclosure, PairSplit split)
{
    const BayInfo_t* primary = primaryModuleBay(primaryEnclosure);
    const BayInfo_t* backup = backupModuleBay(primaryEnclosure);
    if (split == PairSplit::none || !splitModuleUp(primary) || !splitModuleUp(backup) ||
        primary == backup || primary->firmwareRevision.empty()) {
        return false;
    }
    return split == PairSplit::upgrade ? readUpgradeProof(primaryEnclosure, *primary, *backup)
                                       : readRollbackProof(primaryEnclosure, *primary, *backup);
}
