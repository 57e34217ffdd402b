/*
 * Keeps, swaps and puts back the configuration archives on the two modules of a domain pair, so
 * that a module can run older or staged firmware with the configuration kept for it. Before an
 * update a copy of the active archive is stored under a name made of firmware version and
 * enclosure serial; a rollback finds that copy on the lower bay and swaps it in. What a swap did
 * is recorded in a RestoredArchive, and that record is what a later undo or finish works from:
 * undo brings the earlier archive back, finish drops it and clears the higher module. At the start
 * of a run the same helpers settle what an unfinished run left on the modules. Results are 0 or a
 * non-zero code, and texts for the operator come back through string parameters.
 */
#include "ConfigRollback.h"

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/UpdateMarkers.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "EnclosureRecords.h"
#include "FileUtil.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleAccess/ModuleFiles.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "StringUtil.h"
#include "TavuLog.h"
#include "TavuNotice.h"
#include "Update/KeptArchive.h"
#include "Update/PairArchiveDecider.h"
#include "Update/UpdateContext.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr const char* staleArchive = "/images/archives/stale_zvmConfig.tgz";
// Compared without regard to case when a kept name is read, but written in exactly this form when
// the path is rebuilt.
constexpr const char* noSafePart = "NO_SAFE";
// Answered for a position outside the valid bays, and where a needed module is missing or, in
// keepOwnRollbackCopy, not powered.
constexpr int invalidBayResult = 4;
// Covers more than a rename: also answered when the kept archive cannot be fetched whole, or is
// kept for another version than the one asked for.
constexpr int renameFailedResult = 123;
// The local name the kept copy is checked under while it is looked up.
constexpr const char* keptCheckName = "keptZvmConfig.tgz";

// Null stands for an empty bay and gives false, so the result of bayAt can be passed in without a
// check of its own.
bool presentAndPowered(const BayInfo_t* bay)
{
    return bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn;
}

// One session that looks whether a module file is there: 0 with `exists`,
// or the session's code.
int checkRemoteFile(const BayInfo_t& bay, const std::string& path, bool& exists)
{
    // Set before the session opens, so a failed connection cannot leave a true from the caller
    // behind; the caller must still look at the result, since false then means "not known".
    exists = false;
    ModuleSftpSession session;
    if (const int result = session.open(bay.moduleAddress, bay.modulePassword); result != 0) {
        TAVU_LOG("ENET_CONNECT failed");
        return result;
    }
    exists = session->fileExists(path);
    return 0;
}

// The checkpoint rename leaves an existing destination alone and still
// answers 0; a source that is still there afterwards was not renamed, which
// for these callers is a failed restore, not a success. A rename that cannot
// be confirmed is not taken for one either.
int renameArchive(const BayInfo_t& bay, const std::string& source)
{
    const int result =
        renameRemoteCheckpoint(source, zvmConfigArchivePath, bay.moduleAddress, bay.modulePassword);
    if (result != 0) {
        return result;
    }
    bool sourceLeft = false;
    // A failed check returns its own code although the rename may have taken place: a non-zero
    // result here does not prove that the source is still under its old name.
    if (const int checked = checkRemoteFile(bay, source, sourceLeft); checked != 0) {
        return checked;
    }
    if (sourceLeft) {
        TAVU_LOG("%s was not renamed on %s", source.c_str(), bay.moduleAddress.c_str());
        return renameFailedResult;
    }
    return 0;
}

// The archive a module keeps: from `source`'s active archive, through the
// local file `name`, onto `destination` under the same name.
int keepCopy(const BayInfo_t& source, const BayInfo_t& destination, const std::string& name)
{
    // The name serves both as a local file and as the remote file's name, so it is checked before
    // either is touched.
    if (!isPlainRemoteName(name)) {
        TAVU_LOG("File name (%s) is not a plain file name", name.c_str());
        TAVU_LOG("Erron in copying the zvmConfig for rollback downgrade");
        return 1;
    }
    // The install runs only after a complete fetch, so a broken transfer does not reach the
    // destination. Source and destination may be the same module; its archive then travels out and
    // back under the new name. The local file is left for the caller to remove.
    int result = fetchWholeArchive(source, zvmConfigArchivePath, name);
    if (result == 0) {
        result = installKeptCopy(destination, name, name);
    }
    if (result != 0) {
        TAVU_LOG("Erron in copying the zvmConfig for rollback downgrade");
    }
    return result;
}

// "/images/archives/zvmConfig-" version "-" serial, "-NO_SAFE" when the kept
// name's third part says so in any case, ".tgz"; another third part is not
// carried over.
std::string keptArchivePath(const std::string& version, const std::string& serial,
                            const std::string& third)
{
    // For version 4.30, serial S1 and third part "no_safe" this gives
    // /images/archives/zvmConfig-4.30-S1-NO_SAFE.tgz; with a third part "x" it gives
    // /images/archives/zvmConfig-4.30-S1.tgz. The result can therefore differ from the name the
    // parts were read from, which is why locateKeptArchive checks that the path exists.
    std::string path =
        std::string(zvmArchivesDirectory) + keptArchivePrefix + version + "-" + serial;
    if (equalsIgnoreCase(third, noSafePart)) {
        path += std::string("-") + noSafePart;
    }
    return path + ".tgz";
}

// Finds the lower module's kept archive and checks that the rebuilt path names
// a whole archive there, before anything is moved or deleted.
int locateKeptArchive(const BayInfo_t& lower, std::string& path, std::string* keptVersion = nullptr)
{
    std::string version;
    std::string serial;
    std::string third;
    if (const int result = getRollbackConfigFileName(lower, version, serial, third); result != 0) {
        TAVU_LOG("Failed to get the Rollback Checkpoint Version and Enclosure Serial Number from "
                 "Primary module");
        return result;
    }
    // Both outputs are filled before the archive is checked, so they may hold values after a
    // failure; callers use them only on 0.
    path = keptArchivePath(version, serial, third);
    if (keptVersion != nullptr) {
        *keptVersion = version;
    }
    // The fetch serves as the test: a whole local copy proves that the remote path is right and
    // the archive readable. The copy itself is not used further.
    const LocalFileRemover remover(keptCheckName);
    if (const int result = fetchWholeArchive(lower, path, keptCheckName); result != 0) {
        TAVU_LOG("Kept archive %s not found whole on %s", path.c_str(),
                 lower.moduleAddress.c_str());
        TAVU_LOG("Failed to Rename the zvmConfig.tgz on Primary");
        return renameFailedResult;
    }
    return 0;
}

} // namespace

// Reduces a bay record to what a connection needs, so that steps such as clearHigherArchives work
// from a login instead of the record.
ModuleLogin loginOf(const BayInfo_t& bay)
{
    ModuleLogin login;
    login.bayNumber = bay.bayNumber;
    login.address = bay.moduleAddress;
    login.password.assign(bay.modulePassword.c_str());
    return login;
}

// Puts the stale archive back only when its time equals the archive time recorded for the bay, the
// sign that it is the same archive. With a recorded time of 1000, a stale copy of 1000 is moved
// back, while one of 1200 is left alone and still gives 0. A non-zero result means that a move was
// due and failed, and activateEnetModules then stops the activation.
int restoreStaleConfig(const BayInfo_t& primaryBay)
{
    const std::int64_t staleTime =
        getRemoteFileTime(staleArchive, primaryBay.moduleAddress, primaryBay.modulePassword);
    // Time 0 is no stale copy at all: there is nothing to put back, also when
    // the active archive had no time stamp either.
    if (staleTime == 0 || staleTime != primaryBay.configArchiveTime) {
        TAVU_LOG("Stale config has a different timestamp then before, not restoring.");
        return 0;
    }
    TAVU_LOG("Moving stale config back to active");
    if (const int result = renameArchive(primaryBay, staleArchive); result != 0) {
        TAVU_LOG("Could not restore Zevrin configuration.");
        return result;
    }
    TAVU_LOG("Configuration Restored.");
    return 0;
}

// Positions count from 0 and bay numbers from 1, so position 0 is checked as bay 1. Both positions
// must be valid, even when the partner's bay is empty. If the partner's copy fails, the primary's
// stays in place and the failure is returned.
int storeRollbackConfig(const UpdateMonitorContext& monitor, EnclosureInfo_t& enclosure,
                        int primaryPosition, int partnerPosition)
{
    if (!checkBayNumber(primaryPosition + 1) || !checkBayNumber(partnerPosition + 1)) {
        return invalidBayResult;
    }
    const BayInfo_t* primary = bayAt(enclosure, BayPosition::fromIndex(primaryPosition));
    TAVU_ASSERT(primary != nullptr);
    // Both modules get the same file name, built from the primary's firmware revision, even if the
    // partner runs another one. A later lookup by version thus finds matching names on the two.
    const std::string name = rollbackConfigName(primary->firmwareRevision, enclosure.serialNumber);
    const LocalFileRemover remover(name);
    // The primary's own copy comes first; without it the partner is not touched.
    if (const int result = keepCopy(*primary, *primary, name); result != 0) {
        return result;
    }
    const BayInfo_t* partner = bayAt(enclosure, BayPosition::fromIndex(partnerPosition));
    if (!presentAndPowered(partner)) {
        return 0;
    }
    // In FIPS mode the modules' archives are not exchanged between modules:
    // the partner keeps a copy of its own archive.
    return keepCopy(monitor.fipsMode ? *partner : *primary, *partner, name);
}

// Keeps a module's own active archive, whatever the FIPS mode. Unlike storeRollbackConfig, which
// skips an absent or unpowered partner with 0, this answers 4 for such a module, because the copy
// was asked for by name of its bay.
int keepOwnRollbackCopy(EnclosureInfo_t& enclosure, int primaryPosition, int position)
{
    if (!checkBayNumber(primaryPosition + 1) || !checkBayNumber(position + 1)) {
        return invalidBayResult;
    }
    // The primary supplies only the firmware revision for the name; its archive is not read, and
    // it need not be powered.
    const BayInfo_t* primary = bayAt(enclosure, BayPosition::fromIndex(primaryPosition));
    const BayInfo_t* module = bayAt(enclosure, BayPosition::fromIndex(position));
    TAVU_ASSERT(primary != nullptr);
    if (!presentAndPowered(module)) {
        return invalidBayResult;
    }
    const std::string name = rollbackConfigName(primary->firmwareRevision, enclosure.serialNumber);
    const LocalFileRemover remover(name);
    return keepCopy(*module, *module, name);
}

// Looks the kept archive up before it changes anything, so a missing or damaged copy leaves the
// lower module as it was. The caller must hand the filled record either to undoRollbackRestore or
// to finishRollbackRestore.
int restoreRollbackConfig(EnclosureInfo_t& enclosure, int primaryPosition, int partnerPosition,
                          RestoredArchive& restored)
{
    // Cleared first, so a failed call leaves no facts of an earlier restore; a null lower then
    // means that no swap was recorded.
    restored = RestoredArchive{};
    if (!checkBayNumber(primaryPosition + 1) || !checkBayNumber(partnerPosition + 1)) {
        return invalidBayResult;
    }
    // The lower bay receives the kept archive, whichever of the two is the
    // domain's primary now.
    const int lowerPosition = std::min(primaryPosition, partnerPosition);
    // With the primary at position 3 and the partner at 2, the lower position is 2, which the log
    // line below names as bay 3.
    const BayInfo_t* lower = bayAt(enclosure, BayPosition::fromIndex(lowerPosition));
    const BayInfo_t* higher =
        bayAt(enclosure, BayPosition::fromIndex(std::max(primaryPosition, partnerPosition)));
    if (lower == nullptr) {
        // An empty bay keeps no archive to restore; nothing is deleted.
        TAVU_LOG("No module in bay %d to restore the kept configuration on", lowerPosition + 1);
        return invalidBayResult;
    }
    std::string keptPath;
    std::string keptVersion;
    if (const int result = locateKeptArchive(*lower, keptPath, &keptVersion); result != 0) {
        return result;
    }
    // Tells whether the module had an active archive that the swap set aside. Undo needs this to
    // know if there is something to bring back.
    bool hadActive = false;
    if (const int result = swapInKeptArchive(*lower, keptPath, hadActive); result != 0) {
        TAVU_LOG("Failed to Rename the zvmConfig.tgz on Primary");
        return result;
    }
    // Recorded only after the swap succeeded. The record holds pointers to the enclosure and its
    // bays, so these must outlive it.
    restored.enclosure = &enclosure;
    restored.lower = lower;
    // An absent or unpowered higher module is stored as null, which makes finishRollbackRestore
    // leave it out.
    restored.higher = presentAndPowered(higher) ? higher : nullptr;
    restored.keptPath = keptPath;
    restored.hadActive = hadActive;
    restored.keptVersion = keptVersion;
    return 0;
}

// The swap takes the archive away from its kept name; this copies the now active archive back
// under that name, on the module itself. Afterwards the module has the archive twice, the state
// undoKeptActive recognises by finding the kept path.
int keepRestoredCopy(const BayInfo_t& bay, const std::string& keptPath)
{
    const std::string name = std::filesystem::path(keptPath).filename().string();
    const LocalFileRemover remover(name);
    const int result = copyRemoteFileOnModule(zvmConfigArchivePath, zvmArchivesDirectory, name,
                                              bay.moduleAddress, bay.modulePassword);
    if (result != 0) {
        TAVU_LOG("The active configuration archive of %s could not be kept again as %s",
                 bay.moduleAddress.c_str(), keptPath.c_str());
    }
    return result;
}

// An empty answer covers both a module that keeps no copy and one whose kept name could not be
// read; a caller cannot tell them apart.
std::string keptVersionOn(const BayInfo_t& bay)
{
    std::string version;
    std::string serial;
    std::string third;
    if (getRollbackConfigFileName(bay, version, serial, third) != 0) {
        return std::string();
    }
    return version;
}

// The version goes in and out: empty accepts whatever copy is kept, otherwise the kept version
// must match exactly, and the version found is returned. Asked for 4.40 on a module that keeps
// 4.30, it answers 123 with nothing moved and the version unchanged.
int makeKeptActive(const BayInfo_t& bay, std::string& version, RestoredArchive* made)
{
    std::string keptPath;
    std::string keptVersion;
    if (const int result = locateKeptArchive(bay, keptPath, &keptVersion); result != 0) {
        return result;
    }
    // Only the copy kept for the staged firmware belongs to it.
    if (!version.empty() && keptVersion != version) {
        TAVU_LOG("%s keeps no configuration archive for %s", bay.moduleAddress.c_str(),
                 version.c_str());
        return renameFailedResult;
    }
    version = keptVersion;
    bool hadActive = false;
    if (const int result = swapInKeptArchive(bay, keptPath, hadActive); result != 0) {
        return result;
    }
    // Filled after the swap but before the copy back. On a non-zero result a caller can thus tell
    // by a set lower that the kept archive is active already and only the second copy is missing.
    if (made != nullptr) {
        *made = RestoredArchive{};
        made->lower = &bay;
        made->keptPath = keptPath;
        made->hadActive = hadActive;
        made->keptVersion = keptVersion;
    }
    return keepRestoredCopy(bay, keptPath);
}

namespace {

// putAsideBack: the module boots next the firmware it runs, on its copy
// kept for other firmware; its archive set aside before the rollback goes
// back (the copy stays kept).
void putAsideArchiveBack(const BayInfo_t& bay, const NextBootReading& reading)
{
    // The swap was made by an earlier run, so its record is rebuilt here from the module's
    // reading, in the form undoKeptActive expects.
    RestoredArchive made;
    made.lower = &bay;
    made.keptPath = keptArchivePath(reading.keptVersion, reading.keptSerial, reading.keptThird);
    // Makes undoKeptActive go on to rename the archive set aside; with false it would stop once
    // the active copy was deleted.
    made.hadActive = true;
    made.keptVersion = reading.keptVersion;
    TAVU_LOG("%s boots %s next on its copy kept for %s: its archive set aside goes back",
             bay.moduleAddress.c_str(), reading.bootsNext.c_str(), reading.keptVersion.c_str());
    std::string told;
    // On failure the text from the undo is the warning, and the return keeps the notice of success
    // below from following it.
    if (undoKeptActive(made, told) != 0) {
        TAVU_LOG("%s", told.c_str());
        tavuNotice("WARNING: " + told);
        return;
    }
    tavuNotice("WARNING: The module " + bay.moduleAddress + " runs " + reading.runs +
               ", which its next reset boots, and its active archive was its copy kept for " +
               reading.keptVersion +
               ": its archive from before the rollback that did not "
               "finish is its active archive again, and the copy stays as " +
               made.keptPath + ".");
}

} // namespace

// True means that the copy kept for the staged firmware is now active, even if it could not be
// stored again under its kept name. On false the text stays empty.
bool activateKeptForStaged(const BayInfo_t& bay, const std::string& staged, std::string& told)
{
    told.clear();
    TAVU_LOG("%s has %s staged by an update that did not finish, and its active archive is "
             "not its copy kept for it",
             bay.moduleAddress.c_str(), staged.c_str());
    // A copy, because makeKeptActive writes the version it finds back into its argument.
    std::string version = staged;
    RestoredArchive made;
    if (makeKeptActive(bay, version, &made) != 0) {
        // A null lower means that the failure came before the swap was complete, so the module
        // cannot be reported as switched.
        if (made.lower == nullptr) {
            TAVU_LOG("The copy kept for %s could not be made the active archive of %s",
                     staged.c_str(), bay.moduleAddress.c_str());
            return false;
        }
        // The swap was made: only the copy back under the kept name
        // failed (logged), and the active archive is the kept one.
    }
    told = "The module " + bay.moduleAddress + " has " + staged +
           " staged by an update that did not finish: its copy kept for " + staged +
           " is now its active archive, for the reset that boots that firmware, and its "
           "earlier archive stays as " +
           asideArchivePath + ".";
    return true;
}

namespace {

// One module of the pair at the start: what earlier runs left aside
// without a decision goes back, the module is read once, and that reading
// decides every move. True when an archive aside stays beside its active
// one that the reading cannot tell.
bool settleModuleAtStart(const BayInfo_t& bay, const std::string& serial)
{
    settleLeftAside(bay);
    NextBootReading reading;
    AsideReading aside;
    // Without a reading no archive is moved on the strength of a guess: the operator is told, and
    // the aside archive is judged with an empty AsideReading.
    if (readNextBoot(bay, serial, reading) != 0) {
        tavuNotice(unreadNotice(bay, reading));
        return settleAsideBesideActive(bay, aside, serial);
    }
    PairRunFacts atStart;
    atStart.moment = PairRunFacts::Moment::start;
    const PairArchiveMove move = decidePairArchives(reading, atStart);
    if (move == PairArchiveMove::putAsideBack) {
        putAsideArchiveBack(bay, reading);
    }
    aside.runs = reading.runs;
    aside.bootsNext = reading.bootsNext;
    // Needs three facts together: a staged image in place, a kept copy as the active archive, and
    // that copy kept for the version booted next. If the module boots 4.40 next but the active
    // copy is kept for 4.30, this is false.
    aside.stagedKeptActive =
        reading.imageInPlace() && reading.activeIsKept && reading.keptVersion == reading.bootsNext;
    const bool unsettled = settleAsideBesideActive(bay, aside, serial);
    // After the aside archive is settled: a swap does not go on beside one
    // that stays.
    if (std::string told; move == PairArchiveMove::makeKeptActive &&
                          activateKeptForStaged(bay, reading.bootsNext, told)) {
        tavuNotice("WARNING: " + told);
    }
    // Reports only on the archive set aside; whether the kept copy could be made active does not
    // change the answer.
    return unsettled;
}

} // namespace

std::vector<std::string> settlePairArchivesAtStart(EnclosureInfo_t& primaryEnclosure)
{
    std::vector<std::string> unsettled;
    BayInfo_t* const primary = primaryModuleBay(primaryEnclosure);
    BayInfo_t* const backup = backupModuleBay(primaryEnclosure);
    // The primary goes first. When both roles name the same module, the second entry becomes null,
    // so that module is not settled twice.
    for (const BayInfo_t* bay : {primary, backup == primary ? nullptr : backup}) {
        if (takesPart(bay) && settleModuleAtStart(*bay, primaryEnclosure.serialNumber)) {
            unsettled.push_back(bay->moduleAddress);
        }
    }
    return unsettled;
}

// Reverses makeKeptActive, where the archive may exist both as the active one and under its kept
// name. On failure the text says which archive is where, so that it can be shown to the operator
// as it stands.
int undoKeptActive(const RestoredArchive& made, std::string& told)
{
    TAVU_ASSERT(made.lower != nullptr);
    const BayInfo_t& bay = *made.lower;
    told.clear();
    bool keptThere = false;
    // This look must come before the delete below: if the kept name is gone, the active archive is
    // the one remaining copy, and deleting it would lose that configuration.
    if (const int result = checkRemoteFile(bay, made.keptPath, keptThere); result != 0) {
        told = "The configuration archive of " + bay.moduleAddress +
               " could not be put back as it was before the run: the module could not be "
               "reached; its active archive " +
               zvmConfigArchivePath + " is its copy kept as " + made.keptPath +
               (made.hadActive ? std::string(", and its earlier one stays at ") + asideArchivePath
                               : std::string()) +
               ".";
        return result;
    }
    // Without its copy under the kept name the active archive goes back
    // there, as after a restore.
    if (!keptThere) {
        return swapOutKeptArchive(bay, made.keptPath, made.hadActive, told);
    }
    // The active archive is a copy of the one kept under its name: only the
    // copy goes.
    if (const int result = deleteRemoteFile("zvmConfig.tgz", zvmArchivesDirectory,
                                            bay.moduleAddress, bay.modulePassword);
        result != 0) {
        told = "The configuration archive of " + bay.moduleAddress +
               " could not be put back as it was before the run: its active archive " +
               zvmConfigArchivePath + " is still its copy kept as " + made.keptPath +
               (made.hadActive ? std::string(", and its earlier one stays at ") + asideArchivePath
                               : std::string()) +
               ".";
        return result;
    }
    // The module had no active archive before the swap, so having none now is its earlier state.
    if (!made.hadActive) {
        return 0;
    }
    if (const int result = renameArchive(bay, asideArchivePath); result != 0) {
        told = "The configuration archive of " + bay.moduleAddress +
               " could not be put back as it was before the run: it stays at " + asideArchivePath +
               ", and the module has no active archive " + zvmConfigArchivePath +
               " (the next update puts it back).";
        return result;
    }
    return 0;
}

// Makes a restore final: once the archive set aside is dropped, undoRollbackRestore has nothing to
// bring back. Call it when the rollback no longer needs undoing.
int finishRollbackRestore(const RestoredArchive& restored, std::string& higherKept)
{
    higherKept.clear();
    int result = dropRestoredAside(restored);
    if (restored.higher != nullptr) {
        // The higher module is cleared even if the drop on the lower one failed, and the first
        // failure is the one returned: codes 5 and then 7 give 5.
        if (const int cleared = clearHigherArchives(loginOf(*restored.higher), higherKept);
            cleared != 0 && result == 0) {
            result = cleared;
        }
    }
    return result;
}

// Answers 0 without contacting the module when the swap set nothing aside.
int dropRestoredAside(const RestoredArchive& restored)
{
    TAVU_ASSERT(restored.lower != nullptr);
    return restored.hadActive ? dropAsideArchive(*restored.lower) : 0;
}

// Deletes the active archive first and the kept ones only if that worked. The optional flag
// reports the first step alone, so it can be true beside a non-zero result, when just the kept
// ones remained.
int clearHigherArchives(const ModuleLogin& higher, std::string& higherKept, bool* activeRemoved)
{
    higherKept.clear();
    int result =
        deleteRemoteFile("zvmConfig.tgz", zvmArchivesDirectory, higher.address, higher.password);
    if (activeRemoved != nullptr) {
        *activeRemoved = result == 0;
    }
    if (result != 0) {
        TAVU_LOG("Failed to deleted the old Zevrin configuration on Backup module");
    } else {
        result = deleteOldConfigBackups(zvmArchivesDirectory, keptArchivePrefix, higher.address,
                                        higher.password);
        if (result != 0) {
            TAVU_LOG("Error in deleting old backedup zvmConfig file");
        }
    }
    if (result == 0) {
        return 0;
    }
    // Lists what is really left after a failure. If the listing fails too, its substitute phrase
    // is not empty, so the operator still gets a sentence; if nothing is left, the text stays
    // empty although the result is non-zero.
    if (const std::string left = listConfigArchives(higher); !left.empty()) {
        TAVU_LOG("%s keeps %s after the rollback", higher.address.c_str(), left.c_str());
        higherKept =
            "After the rollback the module " + higher.address + " still keeps " + left + ".";
    }
    return result;
}

// The paths are filled only after the last listing succeeded, so a failure leaves them empty
// rather than partial.
int readConfigArchives(const ModuleLogin& module, std::vector<std::string>& paths, bool setAside)
{
    paths.clear();
    ModuleSftpSession session;
    if (const int result = session.open(module.address, module.password); result != 0) {
        return result;
    }
    std::vector<std::string> names;
    // The prefix has no dash, so it matches the active zvmConfig.tgz as well as the kept
    // zvmConfig- names.
    if (const int result = session->listNamesStarting(names, zvmArchivesDirectory, "zvmConfig");
        result != 0) {
        return result;
    }
    if (setAside) {
        std::vector<std::string> aside;
        if (const int result =
                session->listNamesStarting(aside, zvmArchivesDirectory, setAsidePrefix);
            result != 0) {
            return result;
        }
        names.insert(names.end(), aside.begin(), aside.end());
    }
    // Gives the same order whatever the module's listing order or the number of listings; kept
    // names come before zvmConfig.tgz, as a dash sorts before a dot.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        paths.push_back(std::string(zvmArchivesDirectory) + name);
    }
    return 0;
}

// Two paths a and b give "a, b"; an empty list gives an empty string, which clearHigherArchives
// takes as nothing left.
std::string joinArchivePaths(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& path : paths) {
        list += (list.empty() ? "" : ", ") + path;
    }
    return list;
}

// A failed listing gives a phrase instead of an empty string, so that it is not mistaken for a
// module without archives.
std::string listConfigArchives(const ModuleLogin& module, bool setAside)
{
    std::vector<std::string> paths;
    if (readConfigArchives(module, paths, setAside) != 0) {
        return "archives that could not be listed";
    }
    return joinArchivePaths(paths);
}

// Takes the record of a successful restoreRollbackConfig. That restore makes no second copy, so
// the active archive goes straight back to its kept name, without the look that undoKeptActive
// needs first. The optional deadline is handed on to the swap.
int undoRollbackRestore(const RestoredArchive& restored, std::string& told,
                        std::optional<tavu::platform::Clock::TimePoint> deadline)
{
    TAVU_ASSERT(restored.lower != nullptr);
    TAVU_LOG("Putting back the configuration archive of %s as it was before the rollback",
             restored.lower->moduleAddress.c_str());
    return swapOutKeptArchive(*restored.lower, restored.keptPath, restored.hadActive, told,
                              deadline);
}

// Gives callers outside the same path rule that the lookups here use, so both name the same file.
std::string keptCopyPath(const std::string& version, const std::string& serial,
                         const std::string& third)
{
    return keptArchivePath(version, serial, third);
}
