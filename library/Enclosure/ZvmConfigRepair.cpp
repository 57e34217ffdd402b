/*
 * Repairs the domain configuration archive and looks up its rollback copies on a module. A repair
 * downloads and unpacks the archive, edits the mismatched network records in the extracted tree,
 * packs the tree again, checks that no member was lost, and uploads the result to the primary
 * module and then the backup. The steps hand data on through fixed file names in the current
 * directory, so their order matters and two repairs cannot share one directory. The rollback
 * lookups open their own sessions and work from file names alone.
 */
#include "Enclosure/ZvmConfigRepair.h"

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/ConfigRecord.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "FileUtil.h"
#include "ModuleAccess/TavuSftp.h"
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Package/TarArchive.h"
#include "Package/TarReader.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include "EnclosureRecords.h"

namespace {

// Wider than the network directories, because mode 2 must also reach other records that mention a
// network's GUID.
constexpr const char* kDomainDirectory = "Config/ZvDomain";
constexpr const char* kRollbackEnding = ".tgz";
constexpr int kTrayPresent = 3;

// The length test keeps the subtraction from wrapping round on a short piece. "AB12.tgz" has 8
// characters, the last 4 match, and "AB12" remains; a piece without the ending is unchanged.
void cutEnding(std::string& piece)
{
    const std::string ending(kRollbackEnding);
    if (piece.size() >= ending.size() &&
        piece.compare(piece.size() - ending.size(), ending.size(), ending) == 0) {
        piece.erase(piece.size() - ending.size());
    }
}

// Brings both archives' spellings to one form so that they can be compared: "./ZvDomain/" and a
// directory entry "ZvDomain" both become "ZvDomain/". The slash keeps a file from passing for a
// directory of the same name.
std::string normalisedMember(std::string name, bool directory)
{
    while (name.compare(0, 2, "./") == 0) {
        name.erase(0, 2);
    }
    while (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    // The entry for the root itself, "./" or ".", ends up here and is reported as empty, which
    // listTarMembers skips.
    if (name.empty() || name == ".") {
        return {};
    }
    return directory ? name + "/" : name;
}

// The rebuilt archive must hold every member of the one it replaces: a
// member that the extraction could not recreate (a link, a device) or that
// the packing leaves out would otherwise vanish from the domain.
int checkSameMembers(const std::vector<std::string>& before, const std::string& rebuilt)
{
    std::vector<std::string> after;
    if (listTarMembers(rebuilt, after) != 0) {
        return 1;
    }
    // set_difference needs both lists sorted, and the caller's list is const, so a copy is sorted.
    std::vector<std::string> old = before;
    std::sort(old.begin(), old.end());
    std::sort(after.begin(), after.end());
    std::vector<std::string> lost;
    // Keeps what is in the old list but not in the new one, counting repeats: a name held twice
    // before and once after is lost once. Names found only in the rebuilt archive are not
    // reported.
    std::set_difference(old.begin(), old.end(), after.begin(), after.end(),
                        std::back_inserter(lost));
    for (const std::string& name : lost) {
        TAVU_LOG("The rebuilt ZVM config would lose %s", name.c_str());
    }
    return lost.empty() ? 0 : 1;
}

// The backup module's copy, when the module is there and powered on. 0 or
// the failing step's code.
int updateBackupModule(EnclosureInfo_t& enclosure, BayInfo_t& backup)
{
    // Returning 0 lets the repair succeed with the primary module alone.
    if (backup.presence != kTrayPresent || backup.powerState != powerOn) {
        TAVU_LOG("[%s:%d] Backup module is not present or not powered on; left alone",
                 enclosure.serialNumber.c_str(), backup.bayNumber);
        return 0;
    }
    TavuSftp session;
    if (const int rc =
            session.createSession(backup.moduleAddress, zvmModuleUser, backup.modulePassword);
        rc != 0) {
        TAVU_LOG("[%s:%d] SFTP create failed on backup bay", enclosure.serialNumber.c_str(),
                 backup.bayNumber);
        return rc;
    }
    // Sends the same packed file that uploadZvmConfig made for the primary, so it must still be in
    // the work directory. The code is kept until the session is closed.
    const int rc = session.uploadReplacing(zvmConfigNewArchive, zvmConfigArchivePath);
    if (rc != 0) {
        TAVU_LOG("[%s:%d] Uploading of ZVM config file on backup failed",
                 enclosure.serialNumber.c_str(), backup.bayNumber);
    }
    (void)session.shutdown();
    return rc;
}

int repairOnModules(EnclosureInfo_t& enclosure, BayInfo_t& primary, BayInfo_t& backup, int mode)
{
    TavuSftp session;
    if (const int rc =
            session.createSession(primary.moduleAddress, zvmModuleUser, primary.modulePassword);
        rc != 0) {
        TAVU_LOG("[%s:%d] SFTP create failed", enclosure.serialNumber.c_str(), primary.bayNumber);
        return rc;
    }
    // Unlike the reading run, an existing directory is refused: everything below "Config" is
    // packed and uploaded, so leftovers would become part of the domain's archive.
    if (::mkdir(zvmConfigDirectory, 0700) != 0) {
        TAVU_LOG("Failed to create config dir");
        return 1;
    }
    if (const int rc = downloadZvmConfig(session, zvmConfigArchivePath); rc != 0) {
        TAVU_LOG("Failed to download and extract the config file");
        return rc;
    }
    (void)fixNetworkConfig(mode);
    // Runs whether or not a record was changed. A failure here returns before the backup module is
    // touched.
    if (const int rc = uploadZvmConfig(session); rc != 0) {
        TAVU_LOG("Failed to create and upload the config file");
        return rc;
    }
    (void)session.shutdown();
    return updateBackupModule(enclosure, backup);
}

} // namespace

int repairZvmConfigArchive(EnclosureInfo_t& enclosure, int mode)
{
    // Checked before anything else, so that an unsupported mode causes no connection and no
    // working files.
    if (mode != NETWORK_REPAIR_ID_FROM_GUID && mode != NETWORK_REPAIR_GUID_FROM_ID) {
        TAVU_LOG("No ZVM config repair for mode %d", mode);
        return 4;
    }
    // Both modules must be known before the work starts, even if the backup then turns out to be
    // absent or switched off.
    BayInfo_t* primary = primaryModuleBay(enclosure);
    BayInfo_t* backup = backupModuleBay(enclosure);
    if (primary == nullptr || backup == nullptr) {
        TAVU_LOG("[%s] The domain's primary or backup module is not known",
                 enclosure.serialNumber.c_str());
        return 1;
    }
    // The result is held back so that the clean-up runs after every way out of repairOnModules.
    const int result = repairOnModules(enclosure, *primary, *backup, mode);
    removeZvmConfigWorkingFiles();
    return result;
}

int fixNetworkConfig(int mode)
{
    for (const std::string& network : listNetworkDirectories()) {
        const std::string path = network + "/config.dat";
        std::string guid;
        std::string name;
        std::string id;
        if (!checkNetworkConfig(path, guid, name, id)) {
            continue;
        }
        TAVU_LOG("Fixing ZV 4.30 configuration issue for network %s", name.c_str());
        // A record written with CR LF reads its values with the CR; the other
        // records mention the GUID without it.
        trimRightInPlace("\r", guid);
        trimRightInPlace("\r", id);
        // Note the swapped order of the last two arguments in these two calls. With GUID "aa11"
        // and Id "bb22", mode 1 sets the Id to "aa11"; mode 2 turns "aa11" into "bb22" here first
        // and then in the domain's other records.
        replaceNetworkReference(path, mode, guid, id);
        fixOtherNetworkReferences(kDomainDirectory, mode, id, guid);
    }
    return 0;
}

void replaceNetworkReference(const std::string& path, int mode, const std::string& guid,
                             const std::string& id)
{
    // An empty text on either side would blank the other value or insert
    // text at the start of every line; such a record is left alone.
    if ((mode == NETWORK_REPAIR_ID_FROM_GUID || mode == NETWORK_REPAIR_GUID_FROM_ID) &&
        (guid.empty() || id.empty())) {
        TAVU_LOG("Network record %s lacks its GUID or Id; left as it is", path.c_str());
        return;
    }
    // Mode 1 leaves the GUID alone, so what other records say about it still holds and only this
    // one line has to change.
    if (mode == NETWORK_REPAIR_ID_FROM_GUID) {
        (void)setConfigLineValue(path, "Id", guid);
    } else if (mode == NETWORK_REPAIR_GUID_FROM_ID) {
        (void)rewriteTempConfig(path, guid, id);
    }
}

void fixOtherNetworkReferences(const std::string& directory, int mode, const std::string& id,
                               const std::string& guid)
{
    // The empty texts are tested again because fixNetworkConfig makes this call even when
    // replaceNetworkReference has just skipped the record.
    if (mode != NETWORK_REPAIR_GUID_FROM_ID || guid.empty() || id.empty()) {
        return;
    }
    TAVU_LOG("Searching for any other reference for network mismatch");
    std::vector<std::string> directories;
    std::vector<std::string> files;
    (void)listDirectory(directory, directories, files, true);
    for (const std::string& path : files) {
        // Files that do not mention the GUID are not rewritten at all.
        if (fileContainsText(path, guid)) {
            (void)rewriteTempConfig(path, guid, id);
        }
    }
}

int listTarMembers(const std::string& archive, std::vector<std::string>& members)
{
    members.clear();
    // Names are added while the archive is being walked, so after a failure the list may be
    // incomplete and must not be used.
    return tavu::package::forEachTarEntry(archive, [&members](const tavu::package::TarEntry& entry) {
        std::string name = normalisedMember(entry.name, tavu::package::isTarDirectory(entry.type));
        if (!name.empty()) {
            members.push_back(std::move(name));
        }
    });
}

int uploadZvmConfig(TavuSftp& session)
{
    // Has to come before the packing, which overwrites the downloaded "config.tar" and with it the
    // only list of the original members.
    std::vector<std::string> before;
    if (listTarMembers(zvmConfigLocalTar, before) != 0) {
        return 1;
    }
    if (tarDirectory(zvmConfigDirectory, zvmConfigLocalTar) != 0) {
        TAVU_LOG("Creating of ZVM config tar failed.");
        return 1;
    }
    // Any failure up to this check or in the compression below returns before the upload, so the
    // module's archive is still the old one.
    if (checkSameMembers(before, zvmConfigLocalTar) != 0) {
        TAVU_LOG("Creating of ZVM config tar failed.");
        return 1;
    }
    // Written under a new name, which updateBackupModule uploads again for the second module.
    if (gzipFile(zvmConfigLocalTar, zvmConfigNewArchive) != 0) {
        TAVU_LOG("Creating of ZVM config zip failed.");
        return 1;
    }
    if (const int rc = session.uploadReplacing(zvmConfigNewArchive, zvmConfigArchivePath);
        rc != 0) {
        TAVU_LOG("Uploading of ZVM config file failed");
        return rc;
    }
    return 0;
}

void splitRollbackConfigName(const std::string& fileName, std::string& first, std::string& second,
                             std::string& third)
{
    StringTokenizer pieces("-", fileName);
    // Token 0 is the fixed "zvmConfig". "zvmConfig-4.30-AB12.tgz" gives "4.30", "AB12.tgz" and an
    // empty third piece.
    first = pieces.tokenAt(1);
    second = pieces.tokenAt(2);
    third = pieces.tokenAt(3);
    // The ending sits on whichever piece came last: here "AB12.tgz" becomes "AB12", while in
    // "zvmConfig-4.30-AB12-x.tgz" the third piece becomes "x" and the second is already complete.
    cutEnding(third.empty() ? second : third);
}

int getRollbackConfigFileName(const BayInfo_t& bay, std::string& first, std::string& second,
                              std::string& third)
{
    // Cleared before the first return, so the pieces are filled only when a name was found.
    first.clear();
    second.clear();
    third.clear();
    TavuSftp session;
    if (const int rc = session.createSession(bay.moduleAddress, zvmModuleUser, bay.modulePassword);
        rc != 0) {
        TAVU_LOG("Failed to create Session");
        return rc;
    }
    // A kept copy that an interrupted replacement left aside is found under
    // its own name again; what cannot be finished now stays for the next
    // look.
    (void)finishKeptReplacements(session);
    std::string name;
    const int rc = session.findFileContaining(name, zvmArchivesDirectory, keptArchivePrefix);
    // Logged apart from a failed listing, but the code is still returned, so callers must treat it
    // separately from errors.
    if (rc == TavuSftp::nothingMatched) {
        TAVU_LOG("No rollback copy of the ZVM config file on %s", bay.moduleAddress.c_str());
    } else if (rc != 0) {
        TAVU_LOG("Failed to get the filename of backedup zvmConfig file for Rollback");
    } else {
        splitRollbackConfigName(name, first, second, third);
    }
    (void)session.shutdown();
    return rc;
}

int keepsRollbackCopyFor(const BayInfo_t& bay, const std::string& version, bool& keeps)
{
    keeps = false;
    TavuSftp session;
    if (const int rc = session.createSession(bay.moduleAddress, zvmModuleUser, bay.modulePassword);
        rc != 0) {
        TAVU_LOG("Failed to create Session");
        return rc;
    }
    std::vector<std::string> names;
    // The closing dash ends the version: a search for "4.3" looks for "zvmConfig-4.3-" and does
    // not match "zvmConfig-4.30-AB12.tgz".
    const int rc = session.listNamesStarting(names, zvmArchivesDirectory,
                                             std::string(keptArchivePrefix) + version + "-");
    (void)session.shutdown();
    // Stays false when the listing failed, so a false answer means no copy only together with a
    // return of 0.
    keeps = rc == 0 && !names.empty();
    return rc;
}
