#include "Enclosure/ArchiveMoves.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr int renameFailed = 123;
constexpr int stepFailed = 1;
constexpr int noConnection = 56;
// The local name under which a kept copy is checked whole.
constexpr const char* keptCheckName = "replacedKeptCheck.tgz";

// The kept copy at `path` downloads and reads as a whole gzip-compressed
// tar. 0 whole; 1 not whole; 2 it could not be read (nothing is known).
int checkKeptWhole(TavuSftp& session, const std::string& path)
{
    int result = 2;
    if (session.download(path, keptCheckName) == 0) {
        result = checkWholeGzipTar(keptCheckName) == 0 ? 0 : 1;
    }
    std::error_code error;
    std::filesystem::remove(keptCheckName, error);
    return result;
}

// One kept copy left at `replaced` by an interrupted replacement: it goes
// back to `kept` unless a whole copy stands there.
int settleReplaced(TavuSftp& session, const std::string& replaced, const std::string& kept)
{
    bool keptThere = false;
    if (session.lookUpFile(kept, keptThere) != 0) {
        return stepFailed;
    }
    if (keptThere) {
        const int whole = checkKeptWhole(session, kept);
        if (whole == 2) {
            return stepFailed;
        }
        if (whole == 0) {
            TAVU_LOG("%s stands whole; %s, left by an interrupted replacement, is removed",
                     kept.c_str(), replaced.c_str());
            return session.removeFile(replaced) == 0 ? 0 : stepFailed;
        }
        TAVU_LOG("%s is no whole archive; %s, left by an interrupted replacement, takes its place",
                 kept.c_str(), replaced.c_str());
        if (session.removeFile(kept) != 0) {
            return stepFailed;
        }
    }
    TAVU_LOG("Putting back the kept copy %s, left as %s by an interrupted replacement",
             kept.c_str(), replaced.c_str());
    return session.renameFile(replaced, kept) == 0 ? 0 : stepFailed;
}

bool takesPart(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

} // namespace

std::string replacedKeptPath(const std::string& keptName)
{
    std::string rest = keptName;
    if (rest.rfind(keptArchivePrefix, 0) == 0) {
        rest.erase(0, std::strlen(keptArchivePrefix));
    }
    return std::string(zvmArchivesDirectory) + replacedKeptPrefix + rest;
}

int ModuleSftpLink::open()
{
    session_.emplace();
    const int result = session_->open(bay_.moduleAddress, bay_.modulePassword);
    if (result != 0) {
        TAVU_LOG("ENET_CONNECT failed on %s", bay_.moduleAddress.c_str());
        session_.reset();
    }
    return result;
}

int ModuleSftpLink::reopen()
{
    session_.reset();
    int result = noConnection;
    while (triesLeft_ > 0) {
        --triesLeft_;
        result = open();
        if (result == 0) {
            return 0;
        }
        if (triesLeft_ > 0) {
            pauseSeconds(moduleComebackPauseSeconds);
        }
    }
    TAVU_LOG("%s did not come back", bay_.moduleAddress.c_str());
    return result;
}

TavuSftp& ModuleSftpLink::sftp()
{
    TAVU_ASSERT(session_.has_value());
    return session_->sftp();
}

int renameLooked(ModuleSftpLink& link, const std::string& from, const std::string& to)
{
    if (link.isOpen() && link->renameFile(from, to) == 0) {
        return 0;
    }
    // The answer may have been lost with the session; or the server refused.
    if (const int result = link.reopen(); result != 0) {
        return result;
    }
    bool fromThere = false;
    bool toThere = false;
    if (link->lookUpFile(from, fromThere) != 0 || link->lookUpFile(to, toThere) != 0) {
        TAVU_LOG("Whether %s became %s on %s cannot be told", from.c_str(), to.c_str(),
                 link.bay().moduleAddress.c_str());
        return stepFailed;
    }
    if (!fromThere && toThere) {
        TAVU_LOG("%s became %s on %s; the answer was lost", from.c_str(), to.c_str(),
                 link.bay().moduleAddress.c_str());
        return 0;
    }
    if (fromThere && !toThere && link->renameFile(from, to) == 0) {
        return 0;
    }
    TAVU_LOG("%s was not renamed to %s on %s", from.c_str(), to.c_str(),
             link.bay().moduleAddress.c_str());
    return renameFailed;
}

int finishKeptReplacements(TavuSftp& session)
{
    std::vector<std::string> names;
    if (session.listNamesStarting(names, zvmArchivesDirectory, replacedKeptPrefix) != 0) {
        return stepFailed;
    }
    for (const std::string& name : names) {
        const std::string kept = std::string(zvmArchivesDirectory) + keptArchivePrefix +
                                 name.substr(std::strlen(replacedKeptPrefix));
        if (settleReplaced(session, std::string(zvmArchivesDirectory) + name, kept) != 0) {
            TAVU_LOG("%s%s, left by an interrupted replacement, stays", zvmArchivesDirectory,
                     name.c_str());
            return stepFailed;
        }
    }
    return 0;
}

int putBackAsideArchive(ModuleSftpLink& link)
{
    const std::string& address = link.bay().moduleAddress;
    bool active = false;
    bool aside = false;
    if (link->lookUpFile(zvmConfigArchivePath, active) != 0 ||
        (!active && link->lookUpFile(asideArchivePath, aside) != 0)) {
        TAVU_LOG("Could not look for a configuration archive left aside on %s", address.c_str());
        return stepFailed;
    }
    if (active || !aside) {
        return 0;
    }
    TAVU_LOG("Putting back the configuration archive left aside by an interrupted restore on %s",
             address.c_str());
    const int result = renameLooked(link, asideArchivePath, zvmConfigArchivePath);
    if (result != 0) {
        TAVU_LOG("ERROR: %s has no active configuration archive; the old one is %s",
                 address.c_str(), asideArchivePath);
        return result;
    }
    TAVU_LOG("The old configuration archive is back as %s on %s", zvmConfigArchivePath,
             address.c_str());
    return 0;
}

void putBackAsideArchives(EnclosureInfo_t& primaryEnclosure)
{
    BayInfo_t* const primary = primaryModuleBay(primaryEnclosure);
    BayInfo_t* const backup = backupModuleBay(primaryEnclosure);
    for (const BayInfo_t* bay : {primary, backup == primary ? nullptr : backup}) {
        if (!takesPart(bay)) {
            continue;
        }
        ModuleSftpLink link(*bay);
        if (link.open() != 0) {
            TAVU_LOG("Could not look for a configuration archive left aside on %s",
                     bay->moduleAddress.c_str());
            continue;
        }
        (void)putBackAsideArchive(link);
    }
}
