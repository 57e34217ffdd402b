#include "Enclosure/ArchiveMoves.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/HeldArchives.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "ModuleAccess/OutputBuffer.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"
#include "TavuNotice.h"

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

// True when the link's module holds an archive aside beside an active one
// (false also when it cannot be told).
bool asideBesideActive(ModuleSftpLink& link)
{
    bool active = false;
    bool aside = false;
    return link->lookUpFile(zvmConfigArchivePath, active) == 0 && active &&
           link->lookUpFile(asideArchivePath, aside) == 0 && aside;
}

// An archive aside from an earlier restore, before a new one moves the
// active archive: put back where the active one is missing. Beside an
// active archive it may be the only configuration from before that
// restore: both stay, and this restore does not go on. 0 the way is clear;
// 123 it is not (logged).
int settleEarlierRestore(ModuleSftpLink& link)
{
    bool aside = false;
    if (link->lookUpFile(asideArchivePath, aside) != 0) {
        TAVU_LOG("Could not look for a configuration archive left aside on %s",
                 link.bay().moduleAddress.c_str());
        return renameFailed;
    }
    if (!aside) {
        return 0;
    }
    if (asideBesideActive(link)) {
        TAVU_LOG("%s keeps %s from an earlier rollback beside its active archive; both stay and "
                 "the kept archive is not restored",
                 link.bay().moduleAddress.c_str(), asideArchivePath);
        return renameFailed;
    }
    return putBackAsideArchive(link) == 0 ? 0 : renameFailed;
}

// What a swap of the kept copy that did not go through left on the module,
// looked at through new sessions while the module cannot be reached (the
// link's tries): 0 the kept copy is the active archive after all; 123 it is
// not, the old archive put back in place where it stood aside (logged when
// the module did not come back).
int settleKeptSwap(ModuleSftpLink& link, const std::string& keptPath, bool hadActive)
{
    while (link.reopen() == 0) {
        bool active = false;
        bool kept = false;
        if (link->lookUpFile(zvmConfigArchivePath, active) != 0 ||
            (active && !keptPath.empty() && link->lookUpFile(keptPath, kept) != 0)) {
            continue;
        }
        if (active) {
            // With no kept copy to look for, the archive simply stands.
            return keptPath.empty() || kept ? renameFailed : 0;
        }
        if (hadActive) {
            (void)putBackAsideArchive(link);
        }
        return renameFailed;
    }
    TAVU_LOG("ERROR: %s has no active configuration archive; the old one is %s",
             link.bay().moduleAddress.c_str(), asideArchivePath);
    return renameFailed;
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
    if (deadline_) {
        session_->sftp().limitTo(*deadline_);
    }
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
    // No try begins past the link's limit (the last pause may end a pause's
    // length after it).
    while (triesLeft_ > 0 && !(deadline_ && tavu::platform::clock().now() >= *deadline_)) {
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

namespace {

// What an aside copy beside an active archive holds.
enum class AsideCopy {
    // The same bytes as the active archive or a kept copy of the module.
    duplicate,
    // A configuration the module holds nowhere else.
    ownConfiguration,
    // It could not be read, nor what it is compared with.
    unknown,
};

bool sameBytes(const OutputBuffer& one, const OutputBuffer& other)
{
    return one.size() == other.size() &&
           (one.size() == 0 ||
            std::memcmp(one.data(), other.data(), static_cast<std::size_t>(one.size())) == 0);
}

// Compares the aside copy with the module's active archive and each of its
// kept copies; `twin` names the one it equals.
AsideCopy judgeAsideCopy(ModuleSftpLink& link, std::string& twin)
{
    OutputBuffer aside;
    std::vector<std::string> kept;
    if (link->readFile(&aside, asideArchivePath) != 0 ||
        link->listNamesStarting(kept, zvmArchivesDirectory, keptArchivePrefix) != 0) {
        return AsideCopy::unknown;
    }
    std::vector<std::string> others{zvmConfigArchivePath};
    for (const std::string& name : kept) {
        others.push_back(zvmArchivesDirectory + name);
    }
    for (const std::string& path : others) {
        OutputBuffer other;
        if (link->readFile(&other, path) != 0) {
            return AsideCopy::unknown;
        }
        if (sameBytes(aside, other)) {
            twin = path;
            return AsideCopy::duplicate;
        }
    }
    return AsideCopy::ownConfiguration;
}

// Whether the module's active archive holds the same bytes as a copy it
// keeps for `version` (a kept name of that version and the enclosure's
// serial). `kept` names that copy.
bool activeKeptFor(ModuleSftpLink& link, const std::string& version, const std::string& serial,
                   std::string& kept)
{
    std::vector<std::string> names;
    OutputBuffer active;
    if (version.empty() ||
        link->listNamesStarting(names, zvmArchivesDirectory,
                                keptArchivePrefix + version + "-" + serial) != 0 ||
        names.empty() || link->readFile(&active, zvmConfigArchivePath) != 0) {
        return false;
    }
    for (const std::string& name : names) {
        OutputBuffer copy;
        if (link->readFile(&copy, zvmArchivesDirectory + name) == 0 && sameBytes(active, copy)) {
            kept = zvmArchivesDirectory + name;
            return true;
        }
    }
    return false;
}

} // namespace

bool takesPart(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

bool activeIsKeptCopy(const BayInfo_t& bay, const std::string& version, const std::string& serial)
{
    ModuleSftpLink link(bay);
    std::string kept;
    return link.open() == 0 && activeKeptFor(link, version, serial, kept);
}

void settleLeftAside(const BayInfo_t& bay)
{
    ModuleSftpLink link(bay);
    if (link.open() != 0) {
        TAVU_LOG("Could not look for a configuration archive left aside on %s",
                 bay.moduleAddress.c_str());
        return;
    }
    // Held copies of a higher module's restart that no run saw end.
    settleHeldArchives(link);
    if (!asideBesideActive(link)) {
        (void)putBackAsideArchive(link);
    }
}

bool settleAsideBesideActive(const BayInfo_t& bay, const AsideReading& reading,
                             const std::string& serial)
{
    ModuleSftpLink link(bay);
    if (link.open() != 0) {
        TAVU_LOG("Could not look for a configuration archive left aside on %s",
                 bay.moduleAddress.c_str());
        return false;
    }
    if (!asideBesideActive(link)) {
        return false;
    }
    // A copy of what the module keeps anyway holds no configuration of
    // its own, and would block every later rollback: it goes.
    std::string twin;
    const AsideCopy copy = judgeAsideCopy(link, twin);
    if (copy == AsideCopy::duplicate && link->removeFile(asideArchivePath) == 0) {
        TAVU_LOG("%s kept %s beside its active archive, the same as %s: removed",
                 bay.moduleAddress.c_str(), asideArchivePath, twin.c_str());
        return false;
    }
    // The module runs, and boots next, the firmware whose kept
    // configuration is its active archive: it took that configuration up,
    // and the archive of the firmware it ran before goes, as once a
    // rollback is committed. With another image in place for its next
    // reset the aside archive may be that image's configuration: it stays.
    std::string kept;
    if (copy == AsideCopy::ownConfiguration && !reading.runs.empty() &&
        reading.runs == reading.bootsNext && activeKeptFor(link, reading.runs, serial, kept) &&
        link->removeFile(asideArchivePath) == 0) {
        TAVU_LOG("%s runs %s on its active archive, the copy kept for it as %s: %s, the "
                 "archive from before the rollback, removed",
                 bay.moduleAddress.c_str(), reading.runs.c_str(), kept.c_str(), asideArchivePath);
        return false;
    }
    TAVU_LOG("%s keeps %s beside its active archive; both stay", bay.moduleAddress.c_str(),
             asideArchivePath);
    const bool known = copy == AsideCopy::ownConfiguration && reading.stagedKeptActive;
    if (known) {
        TAVU_LOG("%s has %s in place for its next reset, with its copy kept for it active: %s "
                 "is the archive of %s, the firmware it runs",
                 bay.moduleAddress.c_str(), reading.bootsNext.c_str(), asideArchivePath,
                 reading.runs.c_str());
    }
    tavuNotice("WARNING: The module " + bay.moduleAddress +
               " keeps the configuration archive it had before a rollback that did not "
               "finish as " +
               asideArchivePath + " beside its active archive; both are kept.");
    return !known;
}

int swapInKeptArchive(const BayInfo_t& bay, const std::string& keptPath, bool& hadActive)
{
    hadActive = false;
    ModuleSftpLink link(bay);
    if (const int result = link.open(); result != 0) {
        return result;
    }
    if (const int result = settleEarlierRestore(link); result != 0) {
        return result;
    }
    if (link->lookUpFile(zvmConfigArchivePath, hadActive) != 0) {
        TAVU_LOG("Could not look for the active configuration archive on %s",
                 bay.moduleAddress.c_str());
        return renameFailed;
    }
    if (hadActive && link->renameFile(zvmConfigArchivePath, asideArchivePath) != 0) {
        // Its answer may be lost with the session: look again.
        (void)settleKeptSwap(link, std::string(), true);
        TAVU_LOG("The active configuration archive could not be moved aside; it stays");
        return renameFailed;
    }
    // The kept copy comes in through a session of its own: one that breaks
    // here, or a module that is gone, finds the old archive aside and puts
    // it back.
    if (link.open() == 0 && link->renameFile(keptPath, zvmConfigArchivePath) == 0) {
        return 0;
    }
    return settleKeptSwap(link, keptPath, hadActive);
}

int dropAsideArchive(const BayInfo_t& bay)
{
    ModuleSftpLink link(bay);
    // A session lost meanwhile gets one more look through a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int opened = attempt == 0 && link.open() == 0 ? 0 : link.reopen();
        bool aside = false;
        if (opened == 0 && link->lookUpFile(asideArchivePath, aside) == 0 &&
            (!aside || link->removeFile(asideArchivePath) == 0)) {
            return 0;
        }
    }
    TAVU_LOG("The old configuration archive %s stays on %s", asideArchivePath,
             bay.moduleAddress.c_str());
    return stepFailed;
}

int swapOutKeptArchive(const BayInfo_t& bay, const std::string& keptPath, bool hadActive,
                       std::string& told, std::optional<tavu::platform::Clock::TimePoint> deadline)
{
    told.clear();
    const std::string& address = bay.moduleAddress;
    const std::string notBack = "The configuration archive of " + address +
                                " could not be put back as it was before the rollback: ";
    const std::string notConfirmed = "Whether the configuration archive of " + address +
                                     " is back as it was before the rollback could not be "
                                     "confirmed: ";
    const std::string keptActive =
        "its active archive is the kept copy, which belongs under " + keptPath +
        (hadActive ? ", and the one from before the rollback is " + std::string(asideArchivePath)
                   : std::string());
    ModuleSftpLink link(bay);
    if (deadline) {
        link.limitTo(*deadline);
    }
    if (link.open() != 0 && link.reopen() != 0) {
        told = notBack + "the module could not be reached; " + keptActive + ".";
    } else if (const int result = renameLooked(link, zvmConfigArchivePath, keptPath);
               result == renameFailed) {
        told = notBack + keptActive + ".";
    } else if (result != 0) {
        // The rename may well have been done: only its answer is missing.
        told = notConfirmed + "the module did not answer after its active archive was renamed to " +
               keptPath +
               (hadActive ? "; the one from before the rollback is " + std::string(asideArchivePath)
                          : std::string()) +
               ".";
    } else if (!hadActive) {
        return 0;
    } else if (const int back = renameLooked(link, asideArchivePath, zvmConfigArchivePath);
               back == renameFailed) {
        told = notBack + "the kept copy is back as " + keptPath +
               ", and the one from before the rollback is still " + asideArchivePath +
               ", with no active archive.";
    } else if (back != 0) {
        told = notConfirmed + "the kept copy is back as " + keptPath +
               ", and the module did not answer after " + asideArchivePath + " was renamed to " +
               zvmConfigArchivePath + ".";
    } else {
        TAVU_LOG("The configuration archive from before the rollback is back as %s on %s",
                 zvmConfigArchivePath, address.c_str());
        return 0;
    }
    TAVU_LOG("ERROR: %s", told.c_str());
    return renameFailed;
}
