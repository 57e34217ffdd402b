/*
 * Renames a module's configuration archives to held names and later puts them back, deletes them,
 * or settles what an earlier run left behind. The held name is the only record of a move:
 * heldArchivePath writes the firmware version and the archive's kind into it, and
 * heldArchiveOrigin reads both back, so the two must change together. Within a run, the list that
 * setArchivesAside fills is what putBackHeldArchives or dropHeldArchives takes, with the same
 * version. At the start of a run settleHeldArchives has no such list and works from the names
 * found on the module.
 */
#include "Enclosure/HeldArchives.h"

#include "Enclosure/UpdateMarkers.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "ModuleAccess/OutputBuffer.h"
#include "TavuLog.h"
#include "TavuNotice.h"

#include <cstring>

namespace {

constexpr int heldStepFailed = 1;
// What follows the version in a held name: the active archive, or a kept
// copy's name after its "zvmConfig-".
constexpr const char* heldActiveSuffix = "active.tgz";
constexpr const char* heldKeptPart = "kept-";

// The part after the last slash; a path without a slash is a file name already and comes back
// whole.
std::string fileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameHeldBytes(const OutputBuffer& one, const OutputBuffer& other)
{
    // Sizes are compared first, so memcmp never reads past the shorter buffer. Two empty files are
    // equal without calling it, as its pointers must be valid even for a length of 0.
    return one.size() == other.size() &&
           (one.size() == 0 || std::memcmp(one.data(), other.data(),
                                           static_cast<std::size_t>(one.size())) == 0);
}

// Whether the held file and the file under its name hold the same bytes
// (false also when either cannot be read).
bool sameAsOrigin(ModuleSftpLink& link, const std::string& held, const std::string& origin)
{
    OutputBuffer heldBytes;
    OutputBuffer originBytes;
    return link->readFile(&heldBytes, held) == 0 && link->readFile(&originBytes, origin) == 0 &&
           sameHeldBytes(heldBytes, originBytes);
}

// One held file at the start of a run: 0 settled, 1 it stays.
int settleHeld(ModuleSftpLink& link, const std::string& held, const std::string& origin,
               bool runsItsFirmware)
{
    bool originThere = false;
    // When the lookup fails it is unknown whether the name is taken, so nothing is renamed or
    // removed.
    if (link->lookUpFile(origin, originThere) != 0) {
        return heldStepFailed;
    }
    if (!originThere) {
        // The archive's own name is free, but the archive belongs to another firmware than the one
        // the module runs or will boot: it must not become the active one.
        if (!runsItsFirmware) {
            return heldStepFailed;
        }
        TAVU_LOG("Putting back %s, set aside on %s for a restart", origin.c_str(),
                 link.bay().moduleAddress.c_str());
        return renameLooked(link, held, origin) == 0 ? 0 : heldStepFailed;
    }
    // The held copy goes only after both files were read in full and match. A failed read counts
    // as a difference, so the bytes are never given up on a guess.
    if (sameAsOrigin(link, held, origin) && link->removeFile(held) == 0) {
        TAVU_LOG("%s on %s held the same bytes as %s: removed", held.c_str(),
                 link.bay().moduleAddress.c_str(), origin.c_str());
        return 0;
    }
    return heldStepFailed;
}

} // namespace

// For version "4.50", a kept copy named keptArchivePrefix plus "A" becomes
// "rollback_held_4.50_kept-A"; any other name becomes "rollback_held_4.50_active.tgz". The version
// must be non-empty and hold no underscore, because the way back cuts it at the first one.
std::string heldArchivePath(const std::string& path, const std::string& version)
{
    const std::string name = fileName(path);
    std::string held = std::string(zvmArchivesDirectory) + heldArchivePrefix + version + "_";
    if (name.rfind(keptArchivePrefix, 0) == 0) {
        return held + heldKeptPart + name.substr(std::strlen(keptArchivePrefix));
    }
    return held + heldActiveSuffix;
}

bool heldArchiveOrigin(const std::string& name, std::string& path, std::string& version)
{
    if (name.rfind(heldArchivePrefix, 0) != 0) {
        return false;
    }
    const std::string rest = name.substr(std::strlen(heldArchivePrefix));
    const std::size_t end = rest.find('_');
    if (end == std::string::npos || end == 0) {
        return false;
    }
    // The version is stored before the rest of the name is recognized, so after a false answer
    // `version` may be set while `path` is still as the caller passed it.
    version = rest.substr(0, end);
    const std::string what = rest.substr(end + 1);
    if (what == heldActiveSuffix) {
        path = zvmConfigArchivePath;
        return true;
    }
    // A bare "kept-" names no copy and is refused; at least one character must follow it.
    if (what.rfind(heldKeptPart, 0) == 0 && what.size() > std::strlen(heldKeptPart)) {
        path = std::string(zvmArchivesDirectory) + keptArchivePrefix +
               what.substr(std::strlen(heldKeptPart));
        return true;
    }
    return false;
}

int setArchivesAside(const BayInfo_t& bay, const std::vector<std::string>& paths,
                     const std::string& version, std::vector<std::string>& moved)
{
    moved.clear();
    ModuleSftpLink link(bay);
    if (const int opened = link.open() == 0 ? 0 : link.reopen(); opened != 0) {
        return opened;
    }
    for (const std::string& path : paths) {
        const std::string held = heldArchivePath(path, version);
        if (const int result = renameLooked(link, path, held); result != 0) {
            TAVU_LOG("%s could not be set aside as %s on %s", path.c_str(), held.c_str(),
                     bay.moduleAddress.c_str());
            return result;
        }
        // Recorded only after the move is confirmed, so on an early return `moved` holds exactly
        // the paths that putBackHeldArchives can bring back.
        moved.push_back(path);
    }
    return 0;
}

int putBackHeldArchives(const BayInfo_t& bay, const std::vector<std::string>& moved,
                        const std::string& version, std::vector<std::string>& back)
{
    back.clear();
    ModuleSftpLink link(bay);
    if (const int opened = link.open() == 0 ? 0 : link.reopen(); opened != 0) {
        return opened;
    }
    for (const std::string& path : moved) {
        // The held path is worked out again from path and version, so `version` must be the one
        // given to setArchivesAside, not the one the module runs now.
        if (const int result = renameLooked(link, heldArchivePath(path, version), path);
            result != 0) {
            return result;
        }
        back.push_back(path);
    }
    return 0;
}

// One file that stays does not keep the others from being tried. `stay` is added to, not cleared,
// so a caller can collect the paths of several modules in one list.
int dropHeldArchives(const BayInfo_t& bay, const std::vector<std::string>& moved,
                     const std::string& version, std::vector<std::string>* stay)
{
    ModuleSftpLink link(bay);
    int result = 0;
    for (const std::string& path : moved) {
        const std::string held = heldArchivePath(path, version);
        // A session lost meanwhile gets one more look through a new one.
        bool gone = false;
        for (int attempt = 0; attempt < 2 && !gone; ++attempt) {
            const int opened = attempt == 0 && !link.isOpen() ? link.open() : link.reopen();
            bool there = false;
            // A file that is no longer there counts as gone, which covers a removal that took
            // effect although its answer was lost.
            gone = opened == 0 && link->lookUpFile(held, there) == 0 &&
                   (!there || link->removeFile(held) == 0);
        }
        if (!gone) {
            TAVU_LOG("%s stays on %s", held.c_str(), bay.moduleAddress.c_str());
            result = heldStepFailed;
            if (stay != nullptr) {
                stay->push_back(held);
            }
        }
    }
    return result;
}

void settleHeldArchives(ModuleSftpLink& link)
{
    std::vector<std::string> names;
    if (link->listNamesStarting(names, zvmArchivesDirectory, heldArchivePrefix) != 0) {
        TAVU_LOG("Could not look for configuration archives held aside on %s",
                 link.bay().moduleAddress.c_str());
        return;
    }
    if (names.empty()) {
        return;
    }
    // An image applied and not yet booted (its markers live until the
    // module's next reset) is what that reset boots: the archives of the
    // firmware it runs now are not the ones for it, so they stay aside.
    bool staged = true;
    bool applying = true;
    // When either marker cannot be read, an image is taken to be waiting. That blocks every
    // renaming back, while held files identical to their origin are still removed.
    if (lookUpUpdateMarker(link.sftp(), "updated", staged) != 0 ||
        lookUpUpdateMarker(link.sftp(), "updating", applying) != 0) {
        staged = true;
    }
    const bool bootsWhatItRuns = !staged && !applying;
    for (const std::string& name : names) {
        std::string origin;
        std::string version;
        const std::string held = zvmArchivesDirectory + name;
        // The version is compared with the short firmwareRevision, such as "4.50", so archives
        // must be set aside under that form for a later run to recognize them.
        if (heldArchiveOrigin(name, origin, version) &&
            settleHeld(link, held, origin,
                       bootsWhatItRuns && link.bay().firmwareRevision == version) == 0) {
            continue;
        }
        TAVU_LOG("%s keeps %s beside its archives; it stays", link.bay().moduleAddress.c_str(),
                 held.c_str());
        std::string line = "WARNING: The module " + link.bay().moduleAddress + " keeps " + held;
        // The origin is empty when the name had the prefix but could not be taken apart; the
        // notice then names the held file alone.
        if (!origin.empty()) {
            line += ", its " + origin + " set aside while it ran " + version + ",";
        }
        tavuNotice(line + " beside its archives; it stays.");
    }
}

// For one active archive and version "4.50" the text is the archive's path, " as " and its held
// path; an empty list gives an empty text.
std::string heldArchivesList(const std::vector<std::string>& moved, const std::string& version)
{
    std::string list;
    for (const std::string& path : moved) {
        list += (list.empty() ? "" : ", ") + path + " as " + heldArchivePath(path, version);
    }
    return list;
}
