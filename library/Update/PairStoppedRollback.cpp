// A stopped rollback (PairRoles.h): each module of the pair with the older
// image staged gets its copy kept for that image active, and the operator is
// told what each module runs, has staged and loads next, and the step that
// finishes the rollback.
#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/UpdateMarkers.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleAccess/TavuSsh.h"
#include "PairModuleState.h"
#include "PairRoles.h"
#include "StoppedRollback.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/ConfigRollback.h"
#include "Update/PairArchiveDecider.h"

#include <algorithm>
#include <string_view>

namespace {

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

// A module the run applied the older image to that runs other firmware
// than its record says, with nothing staged, and that the run did not
// restart: a reset of its own booted that image, on the archive it had
// before the rollback unless its copy kept for that firmware was active
// already. It boots that firmware next, so that copy becomes its active
// archive (the earlier one set aside); its domain manager runs what it
// booted until its next reset, which the operator is told.
// `reading` holds the module's versions; its archives are read here.
void settleBootedOnItsOwn(const BayInfo_t& bay, const std::string& serial,
                          NextBootReading& reading, StoppedPairModule& module)
{
    if (readNextBootArchives(bay, serial, reading) != 0) {
        module.stagedUnknown = true;
        return;
    }
    module.ranBefore = versionOf(module.running);
    module.running = reading.runs;
    module.staged = reading.imageInPlace();
    PairRunFacts facts;
    facts.ranBefore = module.ranBefore;
    // Only the older firmware the rollback staged has a copy kept for it:
    // another version is not the image the run staged (a record that shows
    // the version otherwise), and nothing of it is moved.
    if (decidePairArchives(reading, facts) != PairArchiveMove::makeKeptActive) {
        module.keptActive = reading.activeIsKept;
        return;
    }
    TAVU_LOG("%s runs %s, which it booted without the run's restart, on the archive it had "
             "before the rollback",
             bay.moduleAddress.c_str(), reading.runs.c_str());
    module.bootedOnPreRun = true;
    std::string version = reading.runs;
    module.keptActive = makeKeptActive(bay, version) == 0;
    module.keeps = module.keptActive
                       ? keptCopyPath(reading.keptVersion, reading.keptSerial, reading.keptThird)
                       : listConfigArchives(loginOf(bay), true);
}

// Whether the module still holds a mark of an unfinished update, which the
// next run's check refuses it for until a reset clears it. A look the
// module does not answer counts as none: the account then asks nothing of
// it that the marks alone would need.
bool holdsUnfinishedMarks(const ModuleLogin& login)
{
    ModuleSftpSession session;
    if (session.open(login.address, login.password) != 0) {
        return false;
    }
    for (const std::string_view word : updateMarkerProbeOrder) {
        bool exists = false;
        if (lookUpUpdateMarker(session.sftp(), std::string(word), exists) != 0) {
            return false;
        }
        if (exists) {
            return true;
        }
    }
    return false;
}

// What a module of the pair says now about its next reset (`module`
// filled, `reading` with its versions); one that booted the staged image by
// a reset of its own is settled by settleBootedOnItsOwn. One with nothing
// staged is asked for the marks of an unfinished update: an apply that
// failed leaves them, and the next run refuses the module for them.
void readStoppedModule(const ModuleLogin& login, const BayInfo_t& bay, const std::string& serial,
                       bool restartedByRun, NextBootReading& reading, StoppedPairModule& module)
{
    if (readNextBootVersions(login.address, login.password, reading) != 0) {
        module.stagedUnknown = true;
        return;
    }
    module.stagedUnknown = false;
    module.staged = reading.imageInPlace();
    if (!module.staged && !restartedByRun && !module.running.empty() &&
        reading.runs != versionOf(module.running)) {
        settleBootedOnItsOwn(bay, serial, reading, module);
    }
    module.unfinished = !module.staged && !module.bootedOnPreRun && holdsUnfinishedMarks(login);
}

// A module that could not say when the rollback stopped, asked again once
// the take-back reached the pair: back from a hang, it may have booted the
// staged image meanwhile (settleBootedOnItsOwn), or have it staged still,
// when its copy kept for that image becomes its active archive unless it
// is already.
void askAgain(const BayInfo_t& bay, const std::string& serial, StoppedPairModule& module)
{
    NextBootReading reading;
    readStoppedModule(loginOf(bay), bay, serial, bay.rebooted.load(), reading, module);
    if (!module.staged || module.keptActive) {
        return;
    }
    if (readNextBootArchives(bay, serial, reading) != 0) {
        module.staged = false;
        module.stagedUnknown = true;
        return;
    }
    module.keptActive = reading.activeIsKept && reading.keptVersion == reading.bootsNext;
    if (!module.keptActive && reading.keptVersion == reading.bootsNext) {
        std::string version = reading.bootsNext;
        module.keptActive = makeKeptActive(bay, version) == 0;
    }
    if (!module.keptActive) {
        module.keeps = listConfigArchives(loginOf(bay), true);
    }
}

// The pair's modules as the stopped rollback found them, lower first, with
// their records (`bays`); a module that was not present when last read and
// that the run did not restart is left out. Whether a module's next reset
// boots an image is what the module says now: each is asked, whatever the
// run made of its apply (an apply the run took for failed may have put the
// image in place) and whether or not its restart was answered (a restart
// answered is not a restart taken); one that cannot say is told as such
// and counts as staged for nothing.
std::vector<StoppedPairModule> stoppedPairModules(const EnclosureInfo_t& enclosure,
                                                  const BayInfo_t& lowerBay,
                                                  std::vector<const BayInfo_t*>& bays)
{
    std::vector<StoppedPairModule> modules;
    std::vector<ModuleLogin> toAsk;
    std::vector<bool> restartedByRun;
    bays.clear();
    {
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
            modules.push_back(std::move(module));
            bays.push_back(bay);
            toAsk.push_back(loginOf(*bay));
            restartedByRun.push_back(bay->rebooted.load());
        }
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        NextBootReading reading;
        readStoppedModule(toAsk[i], *bays[i], enclosure.serialNumber, restartedByRun[i], reading,
                          modules[i]);
    }
    return modules;
}

// The enclosure's Ethernet modules outside the pair of `lowerBay` whose
// next reset boots the image the run staged on them, or that the run
// selected, did not restart and that hold the marks of an unfinished update
// (an apply that failed): the same round of resets finishes them (a later
// run refuses each whose update was not completed).
std::vector<StoppedPairModule> stagedOutsidePair(const EnclosureInfo_t& enclosure,
                                                 const BayInfo_t& lowerBay)
{
    std::vector<StoppedPairModule> candidates;
    std::vector<ModuleLogin> logins;
    {
        const auto hold = readBays(enclosure);
        const BayPosition lower = BayPosition::fromBayNumber(lowerBay.bayNumber);
        const int bayCount = std::min(enclosure.bayCount, maxInterconnectBays);
        for (int index = 0; index < bayCount; ++index) {
            const BayPosition position = BayPosition::fromIndex(index);
            const BayInfo_t* bay = bayAt(enclosure, position);
            if (position == lower || position == lower.partner() || bay == nullptr ||
                !isEnetModuleType(bay->moduleType)) {
                continue;
            }
            const bool staged = bootsStagedImage(bay);
            if (!staged && (!bay->toBeUpdated || bay->rebooted.load())) {
                continue;
            }
            StoppedPairModule module;
            module.moduleId = makeModuleId(enclosure.serialNumber, position.bayNumber());
            module.running =
                bay->firmwareVersion.empty() ? bay->firmwareRevision : bay->firmwareVersion;
            module.staged = staged;
            candidates.push_back(std::move(module));
            logins.push_back(loginOf(*bay));
        }
    }
    std::vector<StoppedPairModule> others;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        candidates[i].unfinished = !candidates[i].staged && holdsUnfinishedMarks(logins[i]);
        if (candidates[i].staged || candidates[i].unfinished) {
            others.push_back(std::move(candidates[i]));
        }
    }
    return others;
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
        if (!module.staged || module.bootedOnPreRun) {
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
            module.keeps = listConfigArchives(loginOf(*bays[i]), true);
        }
    }
}

} // namespace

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
                   version, std::move(modules),
                   stagedOutsidePair(*restored.enclosure, *restored.lower), std::move(bays),
                   restored.enclosure->serialNumber);
}

void PairRoles::settleUnrestored(const std::string& step)
{
    const EnclosureInfo_t* enclosure = nullptr;
    const BayInfo_t* lower = nullptr;
    std::string version;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        enclosure = rollbackEnclosure_;
        lower = rollbackLower_;
        version = rollbackVersion_;
        rollbackEnclosure_ = nullptr;
        rollbackLower_ = nullptr;
    }
    if (enclosure != nullptr && lower != nullptr) {
        settleStaged(*enclosure, *lower, std::move(version), step);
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
    // Whatever the lower module has staged, each module with the older
    // image staged boots it at its next reset: its copy kept for that image
    // is the archive for it. (A later run's start check knows the archive
    // set aside beside it from the module's unfinished update.) With
    // nothing staged each module boots what it runs, on the archive it had,
    // and the operator is still told that the rollback stopped.
    if (staged) {
        makeStagedKeptActive(modules, bays, nullptr, version);
    }
    if (version.empty()) {
        version = "the older firmware";
    }
    accountStopped(stoppedBeforeRestartHeadline(
                       version, step, makeModuleId(enclosure.serialNumber, lower.bayNumber)),
                   version, std::move(modules), stagedOutsidePair(enclosure, lower),
                   std::move(bays), enclosure.serialNumber);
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
                   version, std::move(modules), stagedOutsidePair(enclosure, lower),
                   std::move(bays), enclosure.serialNumber);
}

void PairRoles::accountStopped(std::string headline, std::string version,
                               std::vector<StoppedPairModule> modules,
                               std::vector<StoppedPairModule> others,
                               std::vector<const BayInfo_t*> bays, std::string serial)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    stopped_ = StoppedAccount{std::move(headline), std::move(version), std::move(modules),
                              errors_.size(), std::move(others), std::move(bays),
                              std::move(serial)};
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
    {
        // Within the undo's limit again, whatever the modules do: one that
        // still cannot say is told so.
        const TavuSsh::ThreadDeadline asking(tavu::platform::clock().now() +
                                             tavu::platform::peerLimit(undoLimit_));
        for (std::size_t i = 0; i < account->modules.size() && i < account->bays.size(); ++i) {
            if (account->modules[i].stagedUnknown && account->bays[i] != nullptr) {
                askAgain(*account->bays[i], account->serial, account->modules[i]);
            }
        }
    }
    const std::string text = stoppedRollbackText(account->headline, account->version,
                                                 account->modules, leftInSlave, account->others);
    logLines("ERROR: ", text);
    const std::lock_guard<std::mutex> hold(mutex_);
    const std::size_t slot = std::min(account->slot, errors_.size());
    if (slot == 0) {
        errorResult_ = TAVU_ROLLBACK_LOWEST_BAY_FAILED;
    }
    errors_.insert(errors_.begin() + static_cast<std::ptrdiff_t>(slot), text);
}
