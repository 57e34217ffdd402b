// Copies of the domain configuration archive around an Ethernet activation:
// the stale copy put back on the primary module, the archive kept under a
// name of version and enclosure for a later rollback, and that kept archive
// made active again on a rollback downgrade.
//
// Each call works on the files of the domain's primary module and its
// partner through single-call SFTP operations (each its own session as the
// module account). The routines run on the update monitor before any
// Ethernet activation starts; they keep no state. Results are codes of the
// library's error table.
#pragma once

#include "Enclosure/ZvmConfigArchive.h"
#include "Platform/Clock.h"
#include "SecureBuffer.h"

#include <optional>
#include <string>
#include <vector>

struct BayInfo_t;
struct EnclosureInfo_t;
struct UpdateMonitorContext;

// Puts "/images/archives/stale_zvmConfig.tgz" back as the active archive of
// the primary module when its time stamp equals the one the active archive
// had before the update (configArchiveTime). 0 when nothing had to be done
// (no stale copy, or another time stamp) or the archive was restored; 56 no
// session; 123 the rename failed or was refused because an active archive
// exists.
[[nodiscard]] int restoreStaleConfig(const BayInfo_t& primaryBay);

// Keeps the primary module's active archive under rollbackConfigName (the
// primary's firmware version and the enclosure's serial number) on the
// primary module and, when present and powered on, on the partner. The
// partner's copy comes from its own archive in FIPS mode, else from the
// primary's. Only a whole archive is kept, and a module's older kept copies
// are removed only once the new one stands whole under its name
// (KeptArchive.h): a failed copy leaves them as they were. 0; 4 a position
// outside bays 1 to 8; 1 the active archive is not whole; otherwise the
// failing step's code. The local copy that the transfers leave in the
// current directory is removed on every way out.
[[nodiscard]] int storeRollbackConfig(const UpdateMonitorContext& monitor,
                                      EnclosureInfo_t& enclosure, int primaryPosition,
                                      int partnerPosition);

// Keeps, on the module at `position` alone, its own active archive under
// the name storeRollbackConfig gives the primary's firmware: what a store
// leaves on that module when the other module of the pair cannot be
// reached (a pair holds one configuration on both; PairSplitProof.h tells
// what such a copy shows). 0; 4 a position outside bays 1 to 8 or no
// module present and powered on there; otherwise the copy's code.
[[nodiscard]] int keepOwnRollbackCopy(EnclosureInfo_t& enclosure, int primaryPosition,
                                      int position);

// What a rollback restore changed, kept to finish or undo it once the
// activation it was made for shows how it went. The bay records outlive the
// run (UpdateRunData keeps the enclosures).
struct RestoredArchive {
    // The enclosure of the two modules.
    const EnclosureInfo_t* enclosure = nullptr;
    // The module whose kept archive is active now.
    const BayInfo_t* lower = nullptr;
    // The other module of the pair when it takes part (present and powered
    // on), else null: its archives stay as they were until the restore is
    // finished.
    const BayInfo_t* higher = nullptr;
    // Where the kept archive came from on the lower module.
    std::string keptPath;
    // The lower module had an active archive, which now stands at
    // asideArchivePath.
    bool hadActive = false;
    // The firmware version the kept archive was kept for (its name's).
    std::string keptVersion;
};

// On a rollback downgrade: makes the archive kept on the lower of the two
// positions that module's active archive again, whichever of the two is the
// primary now. The kept archive is located and checked whole before
// anything is moved; the lower module's active archive steps aside while
// the kept one is renamed in and comes back when that fails, so a failed
// restore leaves both modules' archives as they were. A restore that
// succeeded leaves the pre-run archive aside and the higher module's
// archives in place (`restored`): finishRollbackRestore once the lowest bay
// is the primary on the restored configuration, undoRollbackRestore when the
// activation stops before. 0; 4 a position outside bays 1 to 8, or no module
// record in the lower bay; otherwise the failing step's code (7 no kept copy
// on the lower module, 123 no whole kept copy, or the rename failed).
[[nodiscard]] int restoreRollbackConfig(EnclosureInfo_t& enclosure, int primaryPosition,
                                        int partnerPosition, RestoredArchive& restored);

// The path on the module of a kept copy found under the name parts
// `version`, `serial` and `third` (getRollbackConfigFileName): the file a
// rollback restore makes active.
[[nodiscard]] std::string keptCopyPath(const std::string& version, const std::string& serial,
                                       const std::string& third);

// How the run reaches a module of the pair, copied from its bay record while
// that holds what the run read of the module: a later reading that read
// nothing (a module still away when its verification ended) leaves the
// record without an address.
struct ModuleLogin {
    int bayNumber = 0;
    std::string address;
    SecureBuffer password;
};

// The bay's login as its record holds it now.
[[nodiscard]] ModuleLogin loginOf(const BayInfo_t& bay);

// The restored configuration is in use: the lower module's pre-run archive
// aside goes, and the higher module is left without an active or a kept
// archive (clearHigherArchives). 0, or the first failing step's code
// (logged; what could not be removed stays). When the higher module keeps
// archives, `higherKept` says which, for the operator (empty otherwise).
[[nodiscard]] int finishRollbackRestore(const RestoredArchive& restored, std::string& higherKept);

// The lower module's pre-run archive aside goes, once the restored one is in
// use. 0; 1 it stays (logged).
[[nodiscard]] int dropRestoredAside(const RestoredArchive& restored);

// The higher module gives up its active and its kept archives: they belong
// to the firmware it ran before the rollback, which it no longer boots once
// the run restarts it into the restored configuration. 0, or the first
// failing step's code (logged; what could not be removed stays, and
// `higherKept` names it for the operator; empty otherwise). With
// `activeRemoved`: whether the module answered that the active archive is
// gone (the kept copies go only after that).
[[nodiscard]] int clearHigherArchives(const ModuleLogin& higher, std::string& higherKept,
                                      bool* activeRemoved = nullptr);

// A rollback that stopped before the lowest bay's restart, with the older
// image staged on the lower module: the kept archive stays active there for
// the restart that boots that image, and a copy of it goes back under its
// kept name, so that a later run can tell which firmware the active archive
// belongs to. 0, or the copy's code (logged; the active archive stays).
[[nodiscard]] int keepRestoredCopy(const BayInfo_t& bay, const std::string& keptPath);

// The start of an update, before anything reads the archive: each module
// of the domain pair that is present and powered on gets what earlier runs
// left aside without a decision back (settleLeftAside), is then asked once
// what its next reset boots (readNextBoot), and decidePairArchives maps that
// reading to its move. One that boots next the firmware it runs on its copy
// kept for other firmware, with the archive a rollback set aside beside it,
// gets that archive back as its active one (the copy stays kept). An aside
// archive beside the active one is settled as settleAsideBesideActive says.
// One that states an image older than the firmware it runs, keeps a copy
// for that very image and has another active archive gets that copy made
// its active archive (makeKeptActive). The alternate image and the
// markers say nothing about the next reset. Each move is told on the
// console; a module that cannot say is left as it is, and the console says
// what could not be read. Answers the addresses of the modules whose
// archive aside stays beside their active one without the reading telling
// which of the two the domain must run (a rollback cannot go on). Main
// thread only.
[[nodiscard]] std::vector<std::string> settlePairArchivesAtStart(EnclosureInfo_t& primaryEnclosure);

// The same for a module of a stopped rollback that has the older image
// staged and whose active archive is not yet the copy kept for it: that
// copy is made its active archive (its active one stands aside, as a
// restore leaves it) and a copy goes back under the kept name. Nothing is
// removed. `version`: the version the copy must be kept for; empty, the
// version of the copy found, answered. With `made`, what was moved, for
// dropRestoredAside or undoRollbackRestore once the restart that boots the
// staged image shows how it went (filled once the copy is active). 0; 7 or
// 123 no such kept copy on it; otherwise the failing step's code (the
// archives as they were, or the kept copy active when only the copy back
// failed; logged).
[[nodiscard]] int makeKeptActive(const BayInfo_t& bay, std::string& version,
                                 RestoredArchive* made = nullptr);

// makeKeptActive for a module whose next reset boots the older `staged`
// image while its active archive is not its copy kept for that image, at
// the start of an update as at its end: the copy, checked whole, becomes
// its active archive, its earlier archive stands aside (asideArchivePath),
// nothing is removed. True with `told`, the line for the operator (without
// its "WARNING: "), once the copy is active; false when it could not be
// made active (logged; `told` empty).
[[nodiscard]] bool activateKeptForStaged(const BayInfo_t& bay, const std::string& staged,
                                         std::string& told);

// Undoes makeKeptActive (`made`) for a module whose restart came back on
// the firmware it ran: the copy active goes where a copy stands under the
// kept name (else it goes back under that name), and the archive aside
// comes back as the active one. 0; otherwise the failing step's code, with
// `told` saying for the operator what stands where (logged by the caller).
[[nodiscard]] int undoKeptActive(const RestoredArchive& made, std::string& told);

// The version of the module's kept copy (its name's), or empty when none
// could be read.
[[nodiscard]] std::string keptVersionOn(const BayInfo_t& bay);

// The module's configuration archive files ("zvmConfig.tgz" and the kept
// copies) as a list for the log and the console, in name order; empty when
// it holds none, a text saying so when they cannot be listed. With
// `setAside`, also the archives a rollback set aside ("rollback_..."): where
// an operator is to make a kept copy active, the archive it replaces may
// stand there.
[[nodiscard]] std::string listConfigArchives(const ModuleLogin& module, bool setAside = false);
// The same files' paths into `paths`, in name order (empty when it holds
// none): 0, or the session's or the listing's code (`paths` empty).
[[nodiscard]] int readConfigArchives(const ModuleLogin& module, std::vector<std::string>& paths,
                                     bool setAside = false);
// `paths` as listConfigArchives lists them (", " between them).
[[nodiscard]] std::string joinArchivePaths(const std::vector<std::string>& paths);

// The activation stopped before the restored configuration was taken up:
// the kept archive goes back under its kept name and the pre-run archive
// back into place on the lower module. 0, or 123 with `told` saying for the
// operator what stands where or what the module never confirmed
// (swapOutKeptArchive).
// With `deadline`, the undo ends by then, whatever the module does.
[[nodiscard]] int
undoRollbackRestore(const RestoredArchive& restored, std::string& told,
                    std::optional<tavu::platform::Clock::TimePoint> deadline = std::nullopt);
