/*
 * Downloads the configuration archive kept on each participating module of the domain pair and
 * tests it as a gzip tar, so that a damaged copy is refused before the rollback depends on it. The
 * check puts the pair in bay order, locates and reads each copy, and only then judges them,
 * because a refusal may point to the partner's copy. Reads run one after another, since they share
 * one local file name.
 */
#include "RollbackCopies.h"

#include "ConfigRollback.h"
#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "EnclosureRecords.h"
#include "FileUtil.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleAccess/TavuSftp.h"
#include "Package/TarArchive.h"
#include "TavuLog.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

constexpr int cannotRollback = 234;
// The local name each copy is checked whole under, removed again.
constexpr const char* copyCheckName = "rollbackCopyCheck.tgz";

// Only notWhole is a verdict on the archive's bytes; unreadable means that the listing, the
// session or the download failed. The check lets none and whole pass and refuses the other two.
enum class CopyState { none, whole, notWhole, unreadable };

// An unreadable copy with an empty path failed at the listing, one with a path failed at the
// download; refusalText words its message by that difference. The bay pointer is borrowed from the
// enclosure's records.
struct PairCopy {
    const BayInfo_t* bay = nullptr;
    // Empty when the module's archives could not be listed.
    std::string path;
    std::string version;
    CopyState state = CopyState::none;
};

// Whole, not whole, or not read: a download that fails says nothing of the
// bytes on the module.
CopyState readWhole(const BayInfo_t& bay, const std::string& path)
{
    // Declared ahead of the session, so it is destroyed after it on each return below.
    const LocalFileRemover remover(copyCheckName);
    ModuleSftpSession session;
    if (session.open(bay.moduleAddress, bay.modulePassword) != 0 ||
        session->download(path, copyCheckName) != 0) {
        TAVU_LOG("%s could not be read on %s", path.c_str(), bay.moduleAddress.c_str());
        return CopyState::unreadable;
    }
    if (checkWholeGzipTar(copyCheckName) != 0) {
        TAVU_LOG("%s on %s is no whole configuration archive", path.c_str(),
                 bay.moduleAddress.c_str());
        return CopyState::notWhole;
    }
    return CopyState::whole;
}

// The copy the restore or makeKeptActive would locate on the module.
PairCopy readCopy(const BayInfo_t& bay)
{
    PairCopy copy;
    copy.bay = &bay;
    std::string serial;
    std::string third;
    // Finding no match is an answer, not a failure: the state stays none and the module refuses
    // nothing. Other nonzero results leave the path empty and count as unreadable.
    const int found = getRollbackConfigFileName(bay, copy.version, serial, third);
    if (found == TavuSftp::nothingMatched) {
        return copy;
    }
    if (found != 0) {
        copy.state = CopyState::unreadable;
        return copy;
    }
    copy.path = keptCopyPath(copy.version, serial, third);
    copy.state = readWhole(bay, copy.path);
    return copy;
}

// Expects a copy in state notWhole or unreadable; partner is null when only one module was read.
std::string refusalText(const PairCopy& copy, const PairCopy* partner)
{
    const std::string& address = copy.bay->moduleAddress;
    std::string text = "The rollback cannot go on: ";
    if (copy.path.empty()) {
        return text + "the configuration archives in " + zvmArchivesDirectory + " of the module " +
               address + " could not be read.";
    }
    text += "the module " + address + " keeps " + copy.path + ", the configuration kept for " +
            copy.version;
    text += copy.state == CopyState::notWhole ? ", and it is not a whole archive."
                                              : ", and it could not be read.";
    // A partner's copy for other firmware is no substitute: with 4.45 damaged here and a whole
    // 4.50 there, the sentence is left out.
    if (partner != nullptr && partner->state == CopyState::whole &&
        partner->version == copy.version) {
        text += " The module " + partner->bay->moduleAddress + " keeps a whole copy of it as " +
                partner->path + ".";
    }
    return text;
}

} // namespace

int checkRollbackCopiesWhole(EnclosureInfo_t& primaryEnclosure, const std::string& version,
                             std::vector<std::string>& refusals)
{
    refusals.clear();
    const BayInfo_t* primary = primaryModuleBay(primaryEnclosure);
    const BayInfo_t* backup = backupModuleBay(primaryEnclosure);
    // Primary and backup are roles, not positions. With the primary in bay 2 and the backup in bay
    // 1, the swap makes the backup the lower module. One bay holding both roles is read once.
    const BayInfo_t* lower = primary;
    const BayInfo_t* higher = backup == primary ? nullptr : backup;
    if (lower != nullptr && higher != nullptr && higher->bayNumber < lower->bayNumber) {
        std::swap(lower, higher);
    }
    std::vector<PairCopy> copies;
    for (const BayInfo_t* bay : {lower, higher}) {
        if (takesPart(bay)) {
            copies.push_back(readCopy(*bay));
        }
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const PairCopy& copy = copies[i];
        // The higher module's copy of another firmware is never made active.
        const bool madeActive = copy.bay == lower || copy.version == version;
        // In a rollback to 4.45, a damaged copy for 4.50 is passed over on the higher module but
        // refused on the lower one, whose copy counts whatever its version. The loop goes on after
        // a refusal, so one run reports both modules.
        if (!madeActive || copy.state == CopyState::none || copy.state == CopyState::whole) {
            continue;
        }
        // With two entries, 1 - i is the other one: 0 gives 1 and 1 gives 0.
        const PairCopy* partner = copies.size() == 2 ? &copies[1 - i] : nullptr;
        refusals.push_back(refusalText(copy, partner));
        TAVU_LOG("ERROR: %s", refusals.back().c_str());
    }
    return refusals.empty() ? 0 : cannotRollback;
}
