#include "PairRoles.h"

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/HeldArchives.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleInformation.h"
#include "Enclosure/ModuleLog.h"
#include "Enclosure/ModuleRoles.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EnclosureRecords.h"
#include "HigherArchives.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/TavuSsh.h"
#include "StoppedRollback.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>

namespace {

using tavu::platform::clock;
using tavu::platform::Clock;

// One module to auto, tried again after a pause while it does not answer
// (it may be restarting), all within `limit` of real time: a try that the
// module holds is cut at the limit, and no try starts after it. 0 or the
// last try's code.
int setAutoWithRetries(const EnclosureInfo_t& enclosure, const ModuleLogin& module, int tries,
                       Clock::Duration limit)
{
    const Clock::TimePoint deadline = clock().now() + tavu::platform::peerLimit(limit);
    for (int attempt = 1;; ++attempt) {
        logBay(enclosure, module.bayNumber, "Setting bay to auto");
        const int result = fw_set_auto_mode(module.address, module.password, deadline);
        if (result == 0) {
            return 0;
        }
        logBay(enclosure, module.bayNumber, "Not able to set the module from slave to auto");
        if (attempt >= tries) {
            return result;
        }
        if (clock().now() + std::chrono::seconds(pairAutoPauseSeconds) >= deadline) {
            logBay(enclosure, module.bayNumber,
                   "No further try to set the module to auto: its time for the tries is spent");
            return result;
        }
        pauseSeconds(pairAutoPauseSeconds);
    }
}

// The module's role, read over a session of its own that ends by
// `deadline`. 0 with `mode`, or the session's or the read's code.
int readRoleBy(const ModuleLogin& module, Clock::TimePoint deadline, int& mode)
{
    TavuSsh ssh;
    ssh.limitTo(deadline);
    if (ssh.createSession(module.address, cliModuleUser, module.password) != 0) {
        TAVU_LOG("setup_command_session failed");
        return TAVU_NO_SSH_SESSION;
    }
    const int result = readZvmMode(ssh, mode);
    (void)ssh.closeSession();
    return result;
}

// Reads the module's role until it is the primary: roleWaitReadings
// readings roleWaitPauseSeconds apart, none of them past `limit` of real
// time (a module that answers the set and then holds every session cannot
// keep the run's end). A reading that fails counts as a miss: the module
// may be taking up its role. 0, or 139 once the readings or the time are
// spent.
int waitForPrimaryWithin(const EnclosureInfo_t& enclosure, const ModuleLogin& module,
                         Clock::Duration limit)
{
    const Clock::TimePoint deadline = clock().now() + tavu::platform::peerLimit(limit);
    for (int reading = 1; reading <= roleWaitReadings; ++reading) {
        int mode = -1;
        if (readRoleBy(module, deadline, mode) == 0) {
            if (mode == ZVM_MODE_PRIMARY) {
                return 0;
            }
            TAVU_LOG("Module state for Bay %d is %s. Expected state is %s", module.bayNumber,
                     zvmModeName(mode), zvmModeName(ZVM_MODE_PRIMARY));
        }
        if (reading == roleWaitReadings) {
            break;
        }
        if (clock().now() + std::chrono::seconds(roleWaitPauseSeconds) >= deadline) {
            logBay(enclosure, module.bayNumber,
                   "No further reading of the module's role: its time for the wait is spent");
            break;
        }
        pauseSeconds(roleWaitPauseSeconds);
    }
    return TAVU_ROLE_NOT_RESTORED;
}

// A text of several lines, each logged on its own behind `prefix` on the
// first.
void logLines(const char* prefix, const std::string& text)
{
    std::size_t start = 0;
    for (const char* lead = prefix;; lead = "") {
        const std::size_t end = text.find('\n', start);
        TAVU_LOG("%s%s", lead, text.substr(start, end - start).c_str());
        if (end == std::string::npos) {
            return;
        }
        start = end + 1;
    }
}

// The module has an image staged that its next restart boots: applied by
// this run and not restarted since (a restart that came back on its previous
// image dropped it).
bool bootsStagedImage(const BayInfo_t* bay)
{
    return bay != nullptr && bay->imageApplied && !bay->rebooted.load();
}

// The pair's modules as the stopped rollback found them, lower first, with
// their records (`bays`); a module that was not present when last read and
// that the run did not restart is left out.
std::vector<StoppedPairModule> stoppedPairModules(const EnclosureInfo_t& enclosure,
                                                  const BayInfo_t& lowerBay,
                                                  std::vector<const BayInfo_t*>& bays)
{
    std::vector<StoppedPairModule> modules;
    bays.clear();
    const auto hold = readBays(enclosure);
    const BayPosition lower = BayPosition::fromBayNumber(lowerBay.bayNumber);
    for (const BayPosition position : {lower, lower.partner()}) {
        const BayInfo_t* bay = bayAt(enclosure, position);
        if (bay == nullptr || (bay->presence != presencePresent && !bay->rebooted.load())) {
            continue;
        }
        StoppedPairModule module;
        module.moduleId = makeModuleId(enclosure.serialNumber, position.bayNumber());
        module.running =
            bay->firmwareVersion.empty() ? bay->firmwareRevision : bay->firmwareVersion;
        module.staged = bootsStagedImage(bay);
        modules.push_back(std::move(module));
        bays.push_back(bay);
    }
    return modules;
}

} // namespace

void PairRoles::arm(EnclosureInfo_t& enclosure, int bayNumber)
{
    std::vector<ModuleLogin> modules;
    {
        const auto hold = readBays(enclosure);
        const BayPosition position = BayPosition::fromBayNumber(bayNumber);
        for (const BayPosition each : {position, position.partner()}) {
            const BayInfo_t* bay = bayAt(enclosure, each);
            if (bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn) {
                modules.push_back(loginOf(*bay));
            }
        }
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    enclosure_ = &enclosure;
    bayNumber_ = bayNumber;
    armedModules_ = std::move(modules);
    armed_ = true;
}

bool PairRoles::armed() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return armed_;
}

void PairRoles::release()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    armed_ = false;
}

void PairRoles::keepRollbackUndo(const RestoredArchive& restored)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    undo_ = restored;
    // From here on the restore's own rules tell what each module keeps.
    rollbackEnclosure_ = nullptr;
    rollbackLower_ = nullptr;
}

int PairRoles::commitRollback()
{
    std::optional<RestoredArchive> restored;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        restored.swap(undo_);
    }
    if (!restored) {
        return 0;
    }
    const int result = dropRestoredAside(*restored);
    // The higher module still runs the firmware its archives belong to; it
    // gives them up only when the run restarts it into the restored
    // configuration.
    if (restored->higher != nullptr) {
        ModuleLogin higher = loginOf(*restored->higher);
        const std::lock_guard<std::mutex> hold(mutex_);
        higherRecord_ = restored->higher;
        higherAwaiting_ = std::move(higher);
        higherEnclosure_ = restored->enclosure;
        higherVersion_ = restored->keptVersion;
    }
    return result;
}

namespace {

// A record that reaches the module as `login` does, for the moves that
// take a bay record.
void reachOf(const ModuleLogin& login, BayInfo_t& reach)
{
    reach.bayNumber = login.bayNumber;
    reach.moduleAddress = login.address;
    reach.modulePassword.assign(login.password.c_str());
}

// The active archive first, as the module's configuration; then the kept
// copies.
std::vector<std::string> activeFirst(std::vector<std::string> paths)
{
    std::stable_partition(paths.begin(), paths.end(),
                          [](const std::string& path) { return path == zvmConfigArchivePath; });
    return paths;
}

} // namespace

void PairRoles::clearBeforeRestart(const BayInfo_t& bay)
{
    std::optional<ModuleLogin> higher;
    HigherLeft left;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (higherRecord_ != &bay) {
            return;
        }
        higherRecord_ = nullptr;
        higher.swap(higherAwaiting_);
        left.enclosure = higherEnclosure_;
        left.version = higherVersion_;
    }
    if (!higher) {
        return;
    }
    left.record = &bay;
    left.told.moduleId = left.enclosure != nullptr
                             ? makeModuleId(left.enclosure->serialNumber, higher->bayNumber)
                             : "bay " + std::to_string(higher->bayNumber);
    left.told.address = higher->address;
    HeldForRestart held;
    held.login.bayNumber = higher->bayNumber;
    held.login.address = higher->address;
    held.login.password.assign(higher->password.c_str());
    held.record = &bay;
    held.enclosure = left.enclosure;
    held.olderVersion = left.version;
    if (left.enclosure != nullptr) {
        const auto hold = readBays(*left.enclosure);
        held.ranVersion = bay.firmwareRevision;
    } else {
        held.ranVersion = bay.firmwareRevision;
    }
    // The moves end within the undo's limit, whatever the module does: the
    // restart waits for them.
    const TavuSsh::ThreadDeadline moving(tavu::platform::clock().now() +
                                         tavu::platform::peerLimit(undoLimit_));
    // What it holds before anything moves is what the operator is told
    // when a move's outcome is never answered; a module that cannot even
    // be listed is left as it is.
    std::vector<std::string> listed;
    if (readConfigArchives(*higher, listed) != 0) {
        TAVU_LOG("The configuration archives of %s could not be listed: none is set aside",
                 higher->address.c_str());
        left.told.seen = HigherArchivesLeft::Seen::notListed;
        const std::lock_guard<std::mutex> hold(mutex_);
        higherLeft_ = std::move(left);
        return;
    }
    TAVU_LOG("Setting aside the configuration archives of %s before its restart into the "
             "restored configuration",
             higher->address.c_str());
    BayInfo_t reach;
    reachOf(*higher, reach);
    const int result = setArchivesAside(reach, activeFirst(listed), held.ranVersion, held.moved);
    const std::vector<std::string> moved = held.moved;
    if (!held.moved.empty()) {
        const std::lock_guard<std::mutex> hold(mutex_);
        held_ = std::move(held);
    }
    if (result == 0) {
        return;
    }
    // A move may have taken effect although its answer was lost: only a
    // new listing tells what stays. Without one, what it held stays named,
    // but for what it answered moved.
    std::vector<std::string> now;
    if (readConfigArchives(*higher, now) != 0) {
        left.told.seen = HigherArchivesLeft::Seen::unconfirmed;
        for (const std::string& path : moved) {
            listed.erase(std::remove(listed.begin(), listed.end(), path), listed.end());
        }
        left.told.files = joinArchivePaths(listed);
    } else if (now.empty()) {
        return;
    } else {
        left.told.seen = HigherArchivesLeft::Seen::kept;
        left.told.files = joinArchivePaths(now);
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    higherLeft_ = std::move(left);
}

void PairRoles::settleHeldAfterRestart(HeldForRestart& held, bool verified)
{
    bool staged = false;
    std::string runs;
    std::string running;
    const auto readRecord = [&held, &staged, &runs, &running] {
        const BayInfo_t& bay = *held.record;
        staged = bootsStagedImage(&bay);
        if (bay.presence == presencePresent) {
            runs = bay.firmwareRevision;
            running = bay.firmwareVersion.empty() ? bay.firmwareRevision : bay.firmwareVersion;
        }
    };
    if (held.enclosure != nullptr) {
        const auto hold = readBays(*held.enclosure);
        readRecord();
    } else {
        readRecord();
    }
    if (staged) {
        // Not restarted: its next reset boots the older image, which takes
        // the restored configuration from its partner; the archives stay
        // aside, and the run's end tells so.
        const std::lock_guard<std::mutex> hold(mutex_);
        held_ = std::move(held);
        return;
    }
    const TavuSsh::ThreadDeadline settling(tavu::platform::clock().now() +
                                           tavu::platform::peerLimit(undoLimit_));
    BayInfo_t reach;
    reachOf(held.login, reach);
    if (verified || (!runs.empty() && runs == held.olderVersion)) {
        // It runs the older firmware on the restored configuration: the
        // archives of the firmware it ran go for good.
        (void)dropHeldArchives(reach, held.moved, held.ranVersion);
        return;
    }
    // Back on the firmware it ran, or not read: what it boots next is not
    // shown to be the older firmware, so its archives go back under their
    // names.
    std::vector<std::string> back;
    const int result = putBackHeldArchives(reach, held.moved, held.ranVersion, back);
    HigherArchivesLeft told;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (higherLeft_) {
            told = higherLeft_->told;
        }
        // This line tells what the module holds now.
        higherLeft_.reset();
    }
    told.moduleId = held.enclosure != nullptr
                        ? makeModuleId(held.enclosure->serialNumber, held.login.bayNumber)
                        : "bay " + std::to_string(held.login.bayNumber);
    told.address = held.login.address;
    told.running = running;
    told.stagedVersion.clear();
    told.seen =
        result == 0 ? HigherArchivesLeft::Seen::putBack : HigherArchivesLeft::Seen::notPutBack;
    std::vector<std::string> aside;
    for (const std::string& path : held.moved) {
        if (std::find(back.begin(), back.end(), path) == back.end()) {
            aside.push_back(path);
        }
    }
    told.aside = heldArchivesList(aside, held.ranVersion);
    told.files = listConfigArchives(held.login);
    const std::string text = higherArchivesText(told);
    TAVU_LOG("ERROR: %s", text.c_str());
    addError(TAVU_CHECKPOINT_RENAME_FAILED, text);
}

void PairRoles::tellHigherLeft()
{
    std::optional<HigherLeft> left;
    std::optional<HeldForRestart> held;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        left.swap(higherLeft_);
        held.swap(held_);
    }
    if (!left && !held) {
        return;
    }
    if (!left) {
        // Everything was set aside; the run did not see the restart end.
        left = HigherLeft{};
        left->enclosure = held->enclosure;
        left->record = held->record;
        left->version = held->olderVersion;
        left->told.moduleId =
            held->enclosure != nullptr
                ? makeModuleId(held->enclosure->serialNumber, held->login.bayNumber)
                : "bay " + std::to_string(held->login.bayNumber);
        left->told.address = held->login.address;
        left->told.seen = HigherArchivesLeft::Seen::asideNotRestarted;
    }
    if (held) {
        left->told.aside = heldArchivesList(held->moved, held->ranVersion);
    }
    // Told once the run is over: its restart either took the staged image
    // up or left it for the next reset.
    const auto readRecord = [&left] {
        if (bootsStagedImage(left->record)) {
            left->told.stagedVersion = left->version;
        }
        left->told.running = left->record->firmwareVersion.empty() ? left->record->firmwareRevision
                                                                   : left->record->firmwareVersion;
    };
    if (left->enclosure != nullptr) {
        const auto hold = readBays(*left->enclosure);
        readRecord();
    } else {
        readRecord();
    }
    const std::string text = higherArchivesText(left->told);
    TAVU_LOG("ERROR: %s", text.c_str());
    addError(TAVU_CHECKPOINT_RENAME_FAILED, text);
}

void PairRoles::tellHigherKept()
{
    std::optional<ModuleLogin> higher;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        higherRecord_ = nullptr;
        higher.swap(higherAwaiting_);
    }
    if (!higher) {
        return;
    }
    const std::string left = listConfigArchives(*higher);
    std::string line = "The module " + higher->address + " was not restarted by the rollback";
    line += left.empty() ? " and holds no configuration archive." : " and keeps " + left + ".";
    TAVU_LOG("WARNING: %s", line.c_str());
    const std::lock_guard<std::mutex> hold(mutex_);
    warnings_.push_back(std::move(line));
}

void PairRoles::keepRestoredArchive()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (undo_) {
        keptAfterRestart_ = *undo_;
    } else if (rollbackEnclosure_ != nullptr && rollbackLower_ != nullptr) {
        RestoredArchive lowest;
        lowest.enclosure = rollbackEnclosure_;
        lowest.lower = rollbackLower_;
        keptAfterRestart_ = lowest;
    }
    undo_.reset();
    rollbackEnclosure_ = nullptr;
    rollbackLower_ = nullptr;
}

void PairRoles::rollbackReached(std::string step)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    rollbackStep_ = std::move(step);
}

// Each staged module of `modules` (records in `bays`) but `restoredBay`,
// whose restored archive is active already, gets its copy kept for
// `version` made active; what one keeps where that fails is told.
// `version` empty: the first copy found sets it.
void makeStagedKeptActive(std::vector<StoppedPairModule>& modules,
                          const std::vector<const BayInfo_t*>& bays, const BayInfo_t* restoredBay,
                          std::string& version)
{
    for (std::size_t i = 0; i < modules.size(); ++i) {
        StoppedPairModule& module = modules[i];
        if (!module.staged) {
            continue;
        }
        if (bays[i] == restoredBay) {
            module.keptActive = true;
            continue;
        }
        TAVU_LOG("Making the kept configuration active on %s for its next restart",
                 bays[i]->moduleAddress.c_str());
        module.keptActive = makeKeptActive(*bays[i], version) == 0;
        if (!module.keptActive) {
            module.keeps = listConfigArchives(loginOf(*bays[i]));
        }
    }
}

void PairRoles::keepStoppedRestore(const RestoredArchive& restored, const std::string& step)
{
    std::vector<const BayInfo_t*> bays;
    std::vector<StoppedPairModule> modules =
        stoppedPairModules(*restored.enclosure, *restored.lower, bays);
    // A later run tells by this copy which firmware the active archive is
    // for; without it the active archive still serves the restart.
    (void)keepRestoredCopy(*restored.lower, restored.keptPath);
    std::string version = restored.keptVersion;
    makeStagedKeptActive(modules, bays, restored.lower, version);
    accountStopped(stoppedBeforeRestartHeadline(
                       version, step,
                       makeModuleId(restored.enclosure->serialNumber, restored.lower->bayNumber)),
                   version, std::move(modules));
}

void PairRoles::rollbackRoad(const EnclosureInfo_t& enclosure, int firstPosition,
                             int secondPosition)
{
    const BayInfo_t* lower = nullptr;
    {
        const auto hold = readBays(enclosure);
        lower = bayAt(enclosure, BayPosition::fromIndex(std::min(firstPosition, secondPosition)));
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    rollbackEnclosure_ = &enclosure;
    rollbackLower_ = lower;
    onRollbackRoad_ = true;
}

int PairRoles::keptCopyBeforeRestart(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                                     const std::string& bootsVersion)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (onRollbackRoad_) {
            return 0;
        }
    }
    std::string ranBefore;
    std::string address;
    {
        const auto hold = readBays(enclosure);
        const int position = bay.bayNumber - 1;
        const bool pairModule =
            enclosure.zvMode == 1 &&
            (position == enclosure.primaryModuleIndex || position == enclosure.backupModuleIndex);
        if (!pairModule) {
            return 0;
        }
        ranBefore = bay.firmwareRevision;
        address = bay.moduleAddress;
    }
    // Only a module going back to older firmware can keep a copy for it
    // (versions compared as texts, as the downgrade decision does), and
    // only one that keeps it has a configuration of that firmware to boot
    // with.
    if (bootsVersion.empty() || !(bootsVersion < ranBefore) || keptVersionOn(bay) != bootsVersion) {
        return 0;
    }
    const std::string moduleId = makeModuleId(enclosure.serialNumber, bay.bayNumber);
    TAVU_LOG("Making the configuration kept for %s active on %s before its restart",
             bootsVersion.c_str(), address.c_str());
    std::string version = bootsVersion;
    KeptForRestart kept;
    // A failure after the copy came in (only its copy back under the kept
    // name) still leaves the archive for the firmware the restart boots.
    (void)makeKeptActive(bay, version, &kept.moved);
    if (kept.moved.lower == nullptr) {
        const std::string line =
            "The module " + moduleId + " (" + address + ") was not restarted: it would boot " +
            bootsVersion + " on the configuration archive of " + ranBefore +
            ", and its copy kept for " + bootsVersion +
            " could not be made its active archive (it keeps " + listConfigArchives(loginOf(bay)) +
            "). Before its next reset, which boots " + bootsVersion + ", make that copy its " +
            zvmConfigArchivePath + ".";
        TAVU_LOG("ERROR: %s", line.c_str());
        addError(TAVU_CHECKPOINT_RENAME_FAILED, line);
        return TAVU_CHECKPOINT_RENAME_FAILED;
    }
    kept.moved.enclosure = &enclosure;
    kept.moduleId = moduleId;
    kept.address = address;
    kept.ranBefore = ranBefore;
    const std::lock_guard<std::mutex> hold(mutex_);
    keptForRestart_.push_back(std::move(kept));
    return 0;
}

void PairRoles::afterRestart(const BayInfo_t& bay, bool verified)
{
    std::optional<KeptForRestart> kept;
    std::optional<HeldForRestart> held;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (held_ && held_->record == &bay) {
            held.swap(held_);
        }
        for (auto each = keptForRestart_.begin(); each != keptForRestart_.end(); ++each) {
            if (each->moved.lower == &bay) {
                kept = std::move(*each);
                keptForRestart_.erase(each);
                break;
            }
        }
    }
    if (held) {
        settleHeldAfterRestart(*held, verified);
    }
    if (!kept) {
        return;
    }
    if (verified) {
        // It runs the firmware the copy was kept for, on that copy.
        (void)dropRestoredAside(kept->moved);
        return;
    }
    std::string runs;
    {
        const auto hold = readBays(*kept->moved.enclosure);
        runs = bay.presence == presencePresent ? bay.firmwareRevision : std::string();
    }
    if (runs == kept->ranBefore) {
        // Back on the firmware it ran: its archive from before the run
        // belongs to it again.
        std::string told;
        if (undoKeptActive(kept->moved, told) != 0) {
            TAVU_LOG("ERROR: %s", told.c_str());
            addError(TAVU_CHECKPOINT_RENAME_FAILED, told);
        }
        return;
    }
    tellUnconfirmed(*kept);
}

void PairRoles::tellUnconfirmed(const KeptForRestart& kept)
{
    const std::string& version = kept.moved.keptVersion;
    std::string line = "The restart of the module " + kept.moduleId + " (" + kept.address +
                       ") into " + version + " could not be confirmed: its active archive " +
                       zvmConfigArchivePath + " is its copy kept for " + version;
    if (kept.moved.hadActive) {
        line += ", and its archive of " + kept.ranBefore + " stays at " + asideArchivePath;
    }
    line += "; nothing was removed. On " + version +
            " (its next reset boots it while the image stays staged) it keeps that copy";
    if (kept.moved.hadActive) {
        line += "; back on " + kept.ranBefore + " it needs " + asideArchivePath + " back as " +
                zvmConfigArchivePath;
    }
    line += ".";
    TAVU_LOG("ERROR: %s", line.c_str());
    addError(TAVU_CHECKPOINT_RENAME_FAILED, line);
}

void PairRoles::settleUnrestored(const std::string& step)
{
    const EnclosureInfo_t* enclosure = nullptr;
    const BayInfo_t* lower = nullptr;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        enclosure = rollbackEnclosure_;
        lower = rollbackLower_;
        rollbackEnclosure_ = nullptr;
        rollbackLower_ = nullptr;
    }
    if (enclosure != nullptr && lower != nullptr) {
        settleStaged(*enclosure, *lower, std::string(), step);
    }
}

void PairRoles::settleStaged(const EnclosureInfo_t& enclosure, const BayInfo_t& lower,
                             std::string version, const std::string& step)
{
    std::vector<const BayInfo_t*> bays;
    std::vector<StoppedPairModule> modules = stoppedPairModules(enclosure, lower, bays);
    bool staged = false;
    for (const StoppedPairModule& module : modules) {
        staged = staged || module.staged;
    }
    // Nothing staged: each module boots what it runs, on the archive it had.
    if (!staged) {
        return;
    }
    // Whatever the lower module has staged, each module with the older
    // image staged boots it at its next reset: its copy kept for that image
    // is the archive for it. (A later run's start check knows the archive
    // set aside beside it from the module's unfinished update.)
    makeStagedKeptActive(modules, bays, nullptr, version);
    if (version.empty()) {
        version = "the older firmware";
    }
    accountStopped(stoppedBeforeRestartHeadline(
                       version, step, makeModuleId(enclosure.serialNumber, lower.bayNumber)),
                   version, std::move(modules));
}

void PairRoles::settleAfterRestart(const EnclosureInfo_t& enclosure, const BayInfo_t& lower,
                                   std::string version, bool backOnPrevious)
{
    std::vector<const BayInfo_t*> bays;
    std::vector<StoppedPairModule> modules = stoppedPairModules(enclosure, lower, bays);
    // The lowest bay was restarted, so nothing of it is staged; the partner
    // with the older image staged boots it at its next reset (the
    // operator's step), and must find the configuration kept for it: on
    // that firmware beside the newer primary, it is what a failover lands
    // on.
    makeStagedKeptActive(modules, bays, nullptr, version);
    if (version.empty()) {
        version = "the older firmware";
    }
    accountStopped(stoppedAfterRestartHeadline(
                       makeModuleId(enclosure.serialNumber, lower.bayNumber), backOnPrevious),
                   version, std::move(modules));
}

void PairRoles::accountStopped(std::string headline, std::string version,
                               std::vector<StoppedPairModule> modules)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    stopped_ =
        StoppedAccount{std::move(headline), std::move(version), std::move(modules), errors_.size()};
}

void PairRoles::tellStopped(const std::vector<std::string>& leftInSlave)
{
    std::optional<StoppedAccount> account;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        account.swap(stopped_);
    }
    if (!account) {
        return;
    }
    const std::string text =
        stoppedRollbackText(account->headline, account->version, account->modules, leftInSlave);
    logLines("ERROR: ", text);
    const std::lock_guard<std::mutex> hold(mutex_);
    const std::size_t slot = std::min(account->slot, errors_.size());
    if (slot == 0) {
        errorResult_ = TAVU_ROLLBACK_LOWEST_BAY_FAILED;
    }
    errors_.insert(errors_.begin() + static_cast<std::ptrdiff_t>(slot), text);
}

void PairRoles::undoAfterRestart()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    undoAfterRestart_ = true;
}

void PairRoles::addError(int code, std::string line)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (errors_.empty()) {
        errorResult_ = code;
    }
    errors_.push_back(std::move(line));
}

int PairRoles::undoRollback(const RestoredArchive& restored)
{
    std::string told;
    const int result = undoRollbackRestore(
        restored, told, tavu::platform::clock().now() + tavu::platform::peerLimit(undoLimit_));
    if (result == 0) {
        return 0;
    }
    // The pair may well be back in its roles: what stands wrong, or is not
    // known, is the archive.
    addError(TAVU_CHECKPOINT_RENAME_FAILED, told);
    return result;
}

std::vector<std::string> PairRoles::setPairAuto(bool stopping)
{
    EnclosureInfo_t* enclosure = nullptr;
    int bayNumber = 0;
    std::vector<ModuleLogin> modules;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        enclosure = enclosure_;
        bayNumber = bayNumber_;
        modules.swap(armedModules_);
    }
    BayPosition first;
    BayPosition second;
    {
        const auto hold = readBays(*enclosure);
        autoRoleOrder(*enclosure, bayNumber - 1, first, second);
    }
    const auto armedAt = [&modules](BayPosition position) -> const ModuleLogin* {
        for (const ModuleLogin& module : modules) {
            if (module.bayNumber == position.bayNumber()) {
                return &module;
            }
        }
        return nullptr;
    };
    const int tries = stopping ? 1 : pairAutoTries;
    std::vector<std::string> leftInSlave;
    const ModuleLogin* setFirst = nullptr;
    // Each module on its own: one that does not answer does not keep the
    // other in slave mode.
    for (const BayPosition position : {first, second}) {
        const ModuleLogin* module = armedAt(position);
        if (module == nullptr) {
            continue;
        }
        if (setAutoWithRetries(*enclosure, *module, tries, moduleLimit_) != 0) {
            leftInSlave.push_back(makeModuleId(enclosure->serialNumber, module->bayNumber));
        } else if (setFirst == nullptr) {
            setFirst = module;
        }
    }
    // The domain has its manager again once one of the two is primary.
    if (!stopping && setFirst != nullptr && enclosure->zvMode == 1) {
        TAVU_LOG("Waiting for the module to become primary");
        if (waitForPrimaryWithin(*enclosure, *setFirst, roleWaitLimit_) != 0) {
            logBay(*enclosure, setFirst->bayNumber,
                   "Module did not come back as primary in 5 Min after setting it from slave "
                   "to auto");
        } else {
            logBay(*enclosure, setFirst->bayNumber, "Enet module came back as primary");
        }
    }
    return leftInSlave;
}

int PairRoles::takeBack(bool stopping)
{
    std::optional<RestoredArchive> restored;
    std::optional<RestoredArchive> keptAfterRestart;
    bool undoAfterRestart = false;
    std::string step;
    bool armed = false;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        restored.swap(undo_);
        keptAfterRestart.swap(keptAfterRestart_);
        undoAfterRestart = undoAfterRestart_;
        undoAfterRestart_ = false;
        step = rollbackStep_;
        armed = armed_;
        armed_ = false;
    }
    bool lowerStaged = false;
    if (restored && restored->enclosure != nullptr) {
        const auto hold = readBays(*restored->enclosure);
        lowerStaged = bootsStagedImage(restored->lower);
    }
    {
        // Every session and every comeback wait of the archives' settling
        // ends within the undo's limit, whatever the modules do: what is not
        // done by then stays as it stands, and is told so.
        const TavuSsh::ThreadDeadline settling(tavu::platform::clock().now() +
                                               tavu::platform::peerLimit(undoLimit_));
        if (restored && lowerStaged) {
            // The lower module's next restart boots the older image: the
            // restored archive is the one for it.
            keepStoppedRestore(*restored, step);
        } else if (restored) {
            const bool undone = undoRollback(*restored) == 0;
            if (undoAfterRestart) {
                if (undone) {
                    settleAfterRestart(*restored->enclosure, *restored->lower,
                                       restored->keptVersion, true);
                }
            } else {
                // The lower module boots what it runs, on its archive from
                // before; the higher one may still boot the older image.
                settleStaged(*restored->enclosure, *restored->lower, restored->keptVersion, step);
            }
        } else if (keptAfterRestart) {
            settleAfterRestart(*keptAfterRestart->enclosure, *keptAfterRestart->lower,
                               keptAfterRestart->keptVersion, false);
        } else {
            settleUnrestored(step);
        }
        tellHigherKept();
    }
    tellHigherLeft();
    // A restart whose end no activation saw (its thread was given up).
    std::vector<KeptForRestart> unsettled;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        unsettled.swap(keptForRestart_);
    }
    for (const KeptForRestart& kept : unsettled) {
        tellUnconfirmed(kept);
    }
    if (!armed) {
        tellStopped({});
        return 0;
    }
    TAVU_LOG("Setting Primary and Backup module to auto state");
    const std::vector<std::string> leftInSlave = setPairAuto(stopping);
    tellStopped(leftInSlave);
    if (leftInSlave.empty()) {
        return 0;
    }
    std::string modules;
    for (const std::string& id : leftInSlave) {
        modules += (modules.empty() ? "" : ", ") + id;
    }
    TAVU_LOG("ERROR: %s", tavuErrorText(TAVU_ROLE_NOT_RESTORED).c_str());
    TAVU_LOG("The domain-manager modules left in slave mode: %s", modules.c_str());
    addError(TAVU_ROLE_NOT_RESTORED, tavuErrorText(TAVU_ROLE_NOT_RESTORED));
    addError(TAVU_ROLE_NOT_RESTORED, "Modules left in slave mode: " + modules);
    return TAVU_ROLE_NOT_RESTORED;
}

std::vector<std::string> PairRoles::runErrors() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return errors_;
}

int PairRoles::runErrorResult() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return errorResult_;
}

std::vector<std::string> PairRoles::runWarnings() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return warnings_;
}
