// The domain-manager pair's way back to automatic roles, owned once for the
// whole update run.
//
// The update thread of the primary domain-manager module sets the pair to
// the slave role before its image goes on: from then on the domain has no
// manager until the pair is set back to auto. Every way out of the run after
// that point takes this owner's step (the monitor's early exits, a failed
// activation driver, a stop, an order that ends early on the rollback road,
// and a rollback that went through), except where the pair's own auto step
// succeeded.
//
// On the rollback road the owner also keeps what undoes the restore (the
// pre-run archive left aside on the lower module, the higher module's
// archives left in place) until the lowest bay, restarted by the run, came
// up as the primary on the restored configuration. Each module of the pair
// ends with the active archive of the firmware it boots next: a run that
// stops before it asked for that restart, while the lower module has the
// older image staged, leaves the restored archive active for the restart
// that boots it (the pre-run archive stays aside, and the higher module,
// when it has that image staged too, gets its own kept copy active the same
// way) and tells the operator which modules to reset; only a lower module
// without the older image staged gets its pre-run archive back (a higher
// module with that image staged still gets its kept copy active). A road
// that ends before any restore was made (it failed, or the lowest bay did
// not wait for activation) gives each module with the older image staged
// its kept copy active the same way. Once the restart was asked for, the
// restored archive belongs to the firmware the module then runs and stays
// (undone only when it came back on the firmware it ran before), and a
// rollback that stops there gives the partner with the older image staged
// its kept copy active the same way: its reset, the operator's next step,
// boots that image beside a primary that may still run the newer firmware.
// Every stopped rollback tells the operator, once the pair's roles are
// settled, which modules run and have staged what, and the step that
// finishes it (which module to set to auto first, which to reset).
// The higher module's archives belong to the firmware it runs until the
// run restarts it into the restored configuration: they are set aside
// (HeldArchives.h) right before that restart, go once it is verified on
// the older firmware, come back under their names when it came back on the
// firmware it ran or its firmware cannot be read, and stay (the operator
// is told) when the run does not restart it; a module left so with the
// older image staged gets a copy of its held copy kept for that image as
// its active archive at the run's end (settleArchivesAtExit), so that the
// reset that boots the image has its configuration. Once one of them could not be
// set aside, or its move was never answered, the rest stay too: an error
// of the run names the module, the files it keeps (or may keep) and what
// its next reset boots.
// Off the rollback road, a module of the pair that the run
// restarts into the firmware it keeps a copy for (the operator's run after
// a rollback that left it behind) gets that copy active right before its
// restart, as the lowest bay's restore does; its earlier archive goes only
// once the restart is verified, goes back when the module came back on the
// firmware it ran, and otherwise stays beside it with an ERROR line.
//
// The take-back's order follows what the modules say: after a rollback
// whose lowest bay came up on the restored configuration, that module, when
// it says it runs the firmware of that configuration, is set to auto first
// (whichever bay was the domain's primary before the run), so that the
// domain keeps it; otherwise the usual order (autoRoleOrder). When it could
// not be set first, or (the rollback committed) its firmware could not be
// read and its partner was set first, the operator is told which module may run the domain, on what
// firmware and configuration, and the step that finishes it.
//
// Whom the take-back reaches is fixed when it is armed: the modules of the
// pair as the run knew them then, with their addresses and credentials. A
// later reading of a bay (a restart's verification that read nothing of a
// module still away) does not drop a module from it.
//
// Every member may be called from any thread of the run.
//
// The archive steps around a module's restart are in PairRestartArchives.cpp,
// a stopped rollback's settling and account in PairStoppedRollback.cpp.
#pragma once

#include "ConfigRollback.h"
#include "HigherArchives.h"
#include "PairArchiveDecider.h"
#include "Platform/Clock.h"
#include "StoppedRollback.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct BayInfo_t;
struct EnclosureInfo_t;

// Tries of setting one module to auto, and the pause between them (a module
// may be restarting).
inline constexpr int pairAutoTries = 10;
inline constexpr int pairAutoPauseSeconds = 15;
// All tries of one module end within this much real time, whatever the
// module does (one that takes connections and never answers would hold each
// try for its handshake and command limits).
inline constexpr std::chrono::minutes pairAutoLimit{4};
// The wait for the module set first to become the primary ends within this
// much real time, its readings' sessions included.
inline constexpr std::chrono::minutes pairRoleWaitLimit{5};
// The settling of the pair's archives at the run's end ends within this much
// real time (and one of the moves' pauses), whatever the modules do: the
// undo of a rollback restore that the run did not take up, or the moves
// that leave a stopped rollback's kept copies active, with the listings
// told to the operator. The whole take-back thus ends within this,
// pairRoleWaitLimit and five pairAutoLimit (the two sets to auto, the
// reading of the restored module's firmware, and after the wait the
// readings of the roles and of the partner's firmware).
inline constexpr std::chrono::minutes pairUndoLimit{4};

class PairRoles {
public:
    // `moduleLimit`, `roleWaitLimit` and `undoLimit`: what pairAutoLimit,
    // pairRoleWaitLimit and pairUndoLimit are (a test's shorter bounds).
    explicit PairRoles(tavu::platform::Clock::Duration moduleLimit = pairAutoLimit,
                       tavu::platform::Clock::Duration roleWaitLimit = pairRoleWaitLimit,
                       tavu::platform::Clock::Duration undoLimit = pairUndoLimit)
        : moduleLimit_(moduleLimit), roleWaitLimit_(roleWaitLimit), undoLimit_(undoLimit)
    {
    }
    PairRoles(const PairRoles&) = delete;
    PairRoles& operator=(const PairRoles&) = delete;

    // The pair of bay `bayNumber` of `enclosure` is about to be set to
    // slave. The enclosure must outlive the run (UpdateRunData keeps it).
    void arm(EnclosureInfo_t& enclosure, int bayNumber);
    [[nodiscard]] bool armed() const;

    // The pair's own auto step succeeded: nothing is left to take.
    void release();

    // A rollback restore made the kept archive active on the lower module;
    // `restored` undoes it until commitRollback or keepRestoredArchive.
    void keepRollbackUndo(const RestoredArchive& restored);

    // The lowest bay, restarted by the run, came up as the primary on the
    // restored configuration: the pre-run archive aside goes
    // (dropRestoredAside); the higher module's archives wait for its own
    // restart (clearBeforeRestart). The pair is still set back to auto at
    // the end. 0, or the clean-up's code (logged; the activation goes on
    // with the restored configuration).
    [[nodiscard]] int commitRollback();

    // The run is about to restart the module of `bay`. When it is the higher
    // module of a committed rollback, its archives are set aside first
    // (setArchivesAside, the active one first), for afterRestart to settle:
    // it boots the older firmware into the restored configuration. Nothing
    // more is moved once a move was refused or its answer was lost, nor
    // anything at all when the archives cannot be listed first; what stays
    // (or may stay) is told at takeBack as an error of the run (code 123)
    // with what the module's next reset boots. The moves end within the
    // undo's limit. The restart goes on. Nothing for any other module.
    void clearBeforeRestart(const BayInfo_t& bay);

    // The run is about to restart the module of `bay` of `enclosure` into
    // the firmware `bootsVersion`. Off the rollback road (whose restore
    // settles the pair's archives), a module of the domain pair that runs
    // newer firmware and keeps the copy kept for `bootsVersion` gets that
    // copy active first (makeKeptActive: its active archive aside, the copy
    // kept again under its name), as the rollback's restore does for the
    // lowest bay: an operator's run after a rollback that left this module
    // behind would otherwise boot the older firmware on the newer
    // configuration. afterRestart settles what stands aside. 0 the restart
    // may go on; 123 the copy could not be made active: the module must not
    // be restarted, and the operator is told (an error of the run).
    [[nodiscard]] int keptCopyBeforeRestart(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                                            const std::string& bootsVersion);

    // The restart of `bay` that keptCopyBeforeRestart prepared ended,
    // verified on the new firmware or not. Verified: the archive set aside
    // goes (the module runs on the copy made active). Back on the firmware
    // it ran: the archives go back as they were. Otherwise (not confirmed)
    // both stay, nothing is removed, and the operator is told which files
    // stand where and what the module's next reset boots. Nothing for a
    // module that keptCopyBeforeRestart left alone.
    // For the higher module whose archives clearBeforeRestart set aside:
    // verified, or running the older firmware, they are removed; still
    // with the older image staged (not restarted), they stay aside for
    // takeBack to tell; otherwise (back on the firmware it ran, or its
    // firmware not read) they go back under their names, and an error of
    // the run (code 123) names the module, its files and what its next
    // reset boots. Within the undo's limit.
    void afterRestart(const BayInfo_t& bay, bool verified);

    // The run takes the rollback road to `olderVersion` (the package's
    // firmware for the lower module; empty when not known) with the pair at
    // `firstPosition` and `secondPosition` (bay number - 1) of `enclosure`,
    // which must outlive the run: at its end, when neither a restore was
    // kept nor the lowest bay restarted, each module of the pair with the
    // older image staged gets its copy kept for it made active for the
    // restart that boots it (makeKeptActive), and the operator is told
    // (code 203), also when no module of the pair has it staged.
    void rollbackRoad(const EnclosureInfo_t& enclosure, int firstPosition, int secondPosition,
                      std::string olderVersion = {});

    // Where the rollback road is now, for the operator when it stops
    // before the lowest bay's restart ("the activation of the odd-side
    // modules").
    void rollbackReached(std::string step);

    // The lowest bay's restart was asked for but the rollback stops there:
    // its restored archive stays (nothing undoes it). At takeBack the
    // partner with the older image staged gets its copy kept for it made
    // active (makeKeptActive), and the operator is told what each module of
    // the pair runs, has staged and loads next, and the step that finishes
    // the rollback, as an error of the run (runErrors, code 203).
    void keepRestoredArchive();

    // The lowest bay's restart was asked for, but it came back on the
    // firmware it ran before: the restore is undone at takeBack as for a
    // module not restarted, and once it is, the partner and the operator
    // are dealt with as keepRestoredArchive says (code 203). A failed undo
    // is told instead (code 123).
    void undoAfterRestart();

    // Every way out of the run: when a rollback restore was neither
    // committed nor kept, it stays for the restart that boots the staged
    // older image (told to the operator as an error of the run, code 203)
    // or, when the lower module has no such image staged, its pre-run
    // archive goes back first and the higher module is settled as
    // rollbackRoad says; a rollback road without a restore is settled
    // as rollbackRoad says; a committed
    // rollback whose higher module the run did not restart leaves its
    // archives as they are, and the operator is told which they are; what
    // clearBeforeRestart could not set aside, or holds aside for a restart
    // the run did not see end, is told as an error of the run. Before that
    // is told, each module of the pair the run may have moved archives on
    // is read once and gets the move decidePairArchives gives for what it says.
    // All of that ends within the undo's limit (pairUndoLimit). Then,
    // when armed, each module of the pair that was present and powered on
    // when it was armed is set to auto on its own, at the address and with
    // the credentials it had then, tried pairAutoTries times
    // pairAutoPauseSeconds apart (once when `stopping`) within the module's
    // limit, and in a domain the first one set is waited for as the primary
    // within the role wait's limit (not when `stopping`). Does nothing once
    // released or taken. 0; 139 a module was left in slave mode (logged, and
    // kept for runErrors).
    int takeBack(bool stopping);

    // A line the operator is told among the run's errors (runErrors), with
    // its result code.
    void tellError(int code, std::string line) { addError(code, std::move(line)); }

    // The lines that tell the operator what the owner could not undo, each
    // without its "ERROR: " prefix; empty when nothing remained.
    [[nodiscard]] std::vector<std::string> runErrors() const;
    // The result code of the first of them (0 when there is none): 139 a
    // module left in slave mode, 123 a restore that could not be undone or a
    // higher module's archives that stay (clearBeforeRestart), 203 a
    // rollback that stopped after the lowest bay's restart.
    [[nodiscard]] int runErrorResult() const;
    // What the operator is told without failing the run, each without its
    // "WARNING: " prefix.
    [[nodiscard]] std::vector<std::string> runWarnings() const;

private:
    // A module of the pair as the run's end read it, and the archive move
    // made for it.
    struct ExitReading {
        std::string address;
        BayInfo_t reach;
        NextBootReading reading;
        PairArchiveMove move = PairArchiveMove::none;
        // The move was made.
        bool moved = false;
        // readNextBootArchives was asked.
        bool archivesRead = false;
    };
    // A deque: a reading stays where it is while others are added.
    using ExitReadings = std::deque<ExitReading>;
    // What the lower module of a restore says its next reset boots.
    enum class NextBoot { itRuns, image, cannotSay };
    // Asked of the module itself when this run applied an image to it
    // (itRuns otherwise); one that cannot say is told among the warnings.
    NextBoot lowerNextBoot(const RestoredArchive& restored, ExitReadings& readings);
    // 0 when the restore was undone, else the undo's code (told).
    int undoRollback(const RestoredArchive& restored);
    // A rollback stopped before the lowest bay's restart with the older
    // image staged on it: the restore stays (as the class comment says),
    // and the operator is told.
    void keepStoppedRestore(const RestoredArchive& restored, const std::string& step);
    // The rollback road ended before a restore was made or kept: what
    // rollbackRoad says.
    void settleUnrestored(const std::string& step);
    // The rollback stopped at `step` with no restore standing on `lower`,
    // the lower module of `enclosure`'s pair (none was made, or it was
    // undone): each module with the older image staged gets its copy kept
    // for `version` (the first found when empty) made active, and the
    // account waits for tellStopped.
    void settleStaged(const EnclosureInfo_t& enclosure, const BayInfo_t& lower, std::string version,
                      const std::string& step);
    // The rollback stopped after the restart of `lower`, the lowest bay of
    // `enclosure`: the partner with `version` staged gets its kept copy
    // active, and the account waits for tellStopped.
    void settleAfterRestart(const EnclosureInfo_t& enclosure, const BayInfo_t& lower,
                            std::string version, bool backOnPrevious);
    // What a stopped rollback tells the operator, told once the take-back
    // knows which modules are left in slave mode (the operator's first
    // step), in the place among the run's errors where it stopped.
    struct StoppedAccount {
        std::string headline;
        std::string version;
        std::vector<StoppedPairModule> modules;
        std::size_t slot = 0;
        // The run's other Ethernet modules with the older image staged.
        std::vector<StoppedPairModule> others;
        // The records of `modules` (the same order) and the enclosure's
        // serial: a module that could not say is asked again at the tell.
        std::vector<const BayInfo_t*> bays;
        std::string serial;
    };
    void accountStopped(std::string headline, std::string version,
                        std::vector<StoppedPairModule> modules,
                        std::vector<StoppedPairModule> others,
                        std::vector<const BayInfo_t*> bays, std::string serial);
    void tellStopped(const std::vector<std::string>& leftInSlave);
    void addError(int code, std::string line);
    struct KeptForRestart;
    // A module whose copy was made active for its restart, which no one
    // saw end well: both archives stay, and the operator is told.
    void tellUnconfirmed(const KeptForRestart& kept);
    // Sets the modules to auto; the ModuleIds of those left in slave mode.
    std::vector<std::string> setPairAuto(bool stopping);
    // Why the domain may not be on the module of the restored configuration.
    enum class NotOnRestored {
        notSetFirst,    // it runs the version, but could not be set to auto first
        firmwareUnread, // its firmware could not be read, so it was not set first
        notPrimary,     // set first, it did not become primary
    };
    // The domain may run on `partner` rather than on the module of the
    // restored configuration (`why`): the operator is told who may run the
    // domain, on what, and the step that finishes the rollback.
    void tellDomainNotOnRestored(const EnclosureInfo_t& enclosure, const ModuleLogin& restoredOn,
                                 NotOnRestored why, const std::string& version,
                                 const ModuleLogin& partner, bool partnerPrimary);
    // Tells the operator what the higher module of a committed rollback
    // keeps when the run did not restart it.
    void tellHigherKept();
    // The reading of `login`'s module at the run's end, made now when
    // `readings` has none of it yet: each module is read once, its versions
    // (readNextBootVersions) first, its archives (readNextBootArchives) once
    // a step needs them (not with `versionsOnly`).
    ExitReading& readAtExit(ExitReadings& readings, const ModuleLogin& login,
                            bool versionsOnly);
    // The one decision at the run's end (PairExitArchives.cpp): once a
    // module's archives were set aside for a restart, or the higher module
    // of a committed rollback was not restarted, each module of the pair is
    // read (readAtExit) and gets what decidePairArchives says. Made after every
    // other move of the take-back and before that higher module is told
    // (tellHigherKept); the lower module's versions may be read before its
    // restore was settled, but its archives are read here, and a rename
    // never overwrites.
    void settleArchivesAtExit(ExitReadings& readings);
    // decidePairArchives' makeKeptActive at an exit for `read` (`login`'s module): the copy
    // kept for the staged image made active and the operator told, or an
    // error naming the module and what it keeps.
    void settleStagedOverActive(ExitReading& read, const ModuleLogin& login);
    // Tells the operator what clearBeforeRestart could not set aside, and
    // what stays aside from a restart the run did not see end, from the
    // modules' `readings` at the end.
    void tellHigherLeft(ExitReadings& readings);
    struct HeldForRestart;
    // The restart that clearBeforeRestart set `held` aside for ended
    // (afterRestart): as afterRestart says.
    void settleHeldAfterRestart(HeldForRestart& held, bool verified);

    // The higher module whose archives clearBeforeRestart could not set aside
    // or could not confirm set aside.
    struct HigherLeft {
        const EnclosureInfo_t* enclosure = nullptr;
        const BayInfo_t* record = nullptr;
        // The older firmware the rollback staged on it.
        std::string version;
        HigherArchivesLeft told;
    };

    const tavu::platform::Clock::Duration moduleLimit_;
    const tavu::platform::Clock::Duration roleWaitLimit_;
    const tavu::platform::Clock::Duration undoLimit_;
    mutable std::mutex mutex_;
    // Guarded by mutex_.
    EnclosureInfo_t* enclosure_ = nullptr;
    int bayNumber_ = 0;
    bool armed_ = false;
    // The pair's modules that took part when armed.
    std::vector<ModuleLogin> armedModules_;
    std::optional<RestoredArchive> undo_;
    std::string rollbackStep_ = "the preparation of the activations";
    // The pair's lower module on the rollback road (null off it), until a
    // restore is kept, committed or the lowest bay restarted.
    const EnclosureInfo_t* rollbackEnclosure_ = nullptr;
    const BayInfo_t* rollbackLower_ = nullptr;
    // The firmware the rollback road goes to (rollbackRoad), for the
    // account of one that stops with nothing staged.
    std::string rollbackVersion_;
    // The higher module of a committed rollback until the run restarts it:
    // its record (which module it is) and how to reach it.
    const BayInfo_t* higherRecord_ = nullptr;
    std::optional<ModuleLogin> higherAwaiting_;
    const EnclosureInfo_t* higherEnclosure_ = nullptr;
    std::string higherVersion_;
    std::optional<HigherLeft> higherLeft_;
    // The rollback stopped after the lowest bay's restart: it came back on
    // its previous firmware (the restore is undone first), or it keeps the
    // restored configuration (`keptAfterRestart_`, what was restored).
    bool undoAfterRestart_ = false;
    std::optional<RestoredArchive> keptAfterRestart_;
    // The lowest bay restarted into the configuration the rollback restored
    // (committed, or kept after its restart) and the firmware that
    // configuration is for: the domain must keep that configuration, so the
    // take-back sets this module to auto first once it says it runs that
    // firmware.
    std::optional<ModuleLogin> restoredOn_;
    std::string restoredVersion_;
    // Whether restoredOn_ came from the rollback's commit (its restart
    // verified), not from a rollback stopped after that restart.
    bool restoredCommitted_ = false;
    std::optional<StoppedAccount> stopped_;
    // The higher module's archives that clearBeforeRestart set aside, until
    // afterRestart settles them (or, not restarted, takeBack tells them):
    // its record, how to reach it, the firmware it ran (the held names
    // carry it), the older firmware of the rollback and the archive paths
    // moved.
    struct HeldForRestart {
        const EnclosureInfo_t* enclosure = nullptr;
        const BayInfo_t* record = nullptr;
        ModuleLogin login;
        std::string ranVersion;
        std::string olderVersion;
        std::vector<std::string> moved;
    };
    std::optional<HeldForRestart> held_;
    // The rollback road was taken: its restore owns the pair's archives.
    bool onRollbackRoad_ = false;
    // A module whose copy kept for the firmware its restart boots was made
    // active (keptCopyBeforeRestart), until afterRestart: what was moved,
    // its module id, its address then (a later reading may empty the
    // record) and the firmware it ran before.
    struct KeptForRestart {
        RestoredArchive moved;
        std::string moduleId;
        std::string address;
        std::string ranBefore;
    };
    std::vector<KeptForRestart> keptForRestart_;
    std::vector<std::string> errors_;
    int errorResult_ = 0;
    std::vector<std::string> warnings_;
};
