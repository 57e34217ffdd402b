// The pair's archives around a restart of one of its modules (PairRoles.h):
// the higher module's archives held aside for its restart into the restored
// configuration, and the copy kept for the firmware a module's restart boots
// made active before it, each settled once the restart ended.
#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/HeldArchives.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "EnclosureRecords.h"
#include "HigherArchives.h"
#include "ModuleAccess/TavuSsh.h"
#include "PairArchiveDecider.h"
#include "PairModuleState.h"
#include "PairRoles.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>

namespace {

// A record that reaches the module as `login` does, for the moves that
// take a bay record.
void reachOf(const ModuleLogin& login, BayInfo_t& reach)
{
    reach.bayNumber = login.bayNumber;
    reach.moduleAddress = login.address;
    reach.modulePassword.assign(login.password.c_str());
}

// A held module as the operator is told of it.
std::string moduleIdOf(const EnclosureInfo_t* enclosure, int bayNumber)
{
    return enclosure != nullptr ? makeModuleId(enclosure->serialNumber, bayNumber)
                                : "bay " + std::to_string(bayNumber);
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
    PairRunFacts facts;
    facts.moment = PairRunFacts::Moment::restartEnded;
    facts.did = PairRunFacts::Did::archivesHeld;
    facts.restartVerified = verified;
    facts.heldFor = held.olderVersion;
    std::string running;
    const auto readRecord = [&held, &facts, &running] {
        const BayInfo_t& bay = *held.record;
        facts.shownStaged = bootsStagedImage(&bay);
        if (bay.presence == presencePresent) {
            facts.shownRuns = bay.firmwareRevision;
            running = bay.firmwareVersion.empty() ? bay.firmwareRevision : bay.firmwareVersion;
        }
    };
    if (held.enclosure != nullptr) {
        const auto hold = readBays(*held.enclosure);
        readRecord();
    } else {
        readRecord();
    }
    BayInfo_t reach;
    reachOf(held.login, reach);
    const TavuSsh::ThreadDeadline settling(tavu::platform::clock().now() +
                                           tavu::platform::peerLimit(undoLimit_));
    // What its next reset boots is what the module says; a restart the run
    // saw end needs no asking unless an image is still shown staged.
    NextBootReading reading;
    if (facts.shownStaged || !verified) {
        (void)readNextBootVersions(reach, reading);
    }
    const PairArchiveMove move = decidePairArchives(reading, facts);
    if (move == PairArchiveMove::none) {
        // Not restarted: its next reset boots the older image, which takes
        // the restored configuration from its partner; the archives stay
        // aside, and the run's end tells so.
        if (!facts.shownStaged) {
            TAVU_LOG("%s answered its restart but still has %s staged: it was not restarted",
                     held.login.address.c_str(), reading.bootsNext.c_str());
        }
        const std::lock_guard<std::mutex> hold(mutex_);
        held_ = std::move(held);
        return;
    }
    if (move == PairArchiveMove::dropHeld) {
        // It runs the older firmware on the restored configuration: the
        // archives of the firmware it ran go for good. What the module
        // refuses to remove is told now: a later run sees only the files.
        std::vector<std::string> stay;
        if (dropHeldArchives(reach, held.moved, held.ranVersion, &stay) != 0) {
            std::string line = "The module " + moduleIdOf(held.enclosure, held.login.bayNumber) +
                               " (" + held.login.address + ") runs " + held.olderVersion +
                               " on the restored configuration, but its configuration archives "
                               "of " +
                               held.ranVersion +
                               ", set aside for that restart, could not be removed: it keeps ";
            for (std::size_t i = 0; i < stay.size(); ++i) {
                line += (i == 0 ? "" : ", ") + stay[i];
            }
            line += " beside its archives.";
            TAVU_LOG("WARNING: %s", line.c_str());
            const std::lock_guard<std::mutex> hold(mutex_);
            warnings_.push_back(std::move(line));
        }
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
    told.moduleId = moduleIdOf(held.enclosure, held.login.bayNumber);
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

void PairRoles::tellHigherLeft(ExitReadings& readings)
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
    // What its next reset boots is what the module says now, not whether
    // its restart was answered.
    ModuleLogin login;
    const auto readRecord = [&left, &login] {
        left->told.running = left->record->firmwareVersion.empty() ? left->record->firmwareRevision
                                                                   : left->record->firmwareVersion;
        login = loginOf(*left->record);
    };
    if (left->enclosure != nullptr) {
        const auto hold = readBays(*left->enclosure);
        readRecord();
    } else {
        readRecord();
    }
    if (login.address.empty()) {
        login.address = left->told.address;
        if (held) {
            login.password.assign(held->login.password.c_str());
        }
    }
    // Read by the end already when it settled its archives (settleArchivesAtExit).
    const ExitReading& atExit = readAtExit(readings, login, true);
    const NextBootReading& reading = atExit.reading;
    // The versions may have been read where the archives could not.
    if (reading.bootsNext.empty()) {
        left->told.nextBootUnread = true;
    } else if (reading.bootsNext != reading.runs) {
        left->told.stagedVersion = reading.bootsNext;
    }
    if (atExit.move == PairArchiveMove::copyHeldKeptActive) {
        left->told.activeFrom = reading.heldKeptPath;
        left->told.activeMade = atExit.moved;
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
            " could not be made its active archive (it keeps " +
            listConfigArchives(loginOf(bay), true) +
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
    PairRunFacts facts;
    facts.moment = PairRunFacts::Moment::restartEnded;
    facts.did = PairRunFacts::Did::keptMadeActive;
    facts.restartVerified = verified;
    facts.ranBefore = kept->ranBefore;
    // Whether it is back on the firmware it ran with nothing staged is the
    // module's to say: a restart it answered, or refused, and did not take
    // leaves the image staged for its next reset, which boots it on the
    // copy. A module that cannot say keeps what stands.
    NextBootReading reading;
    if (!verified) {
        ModuleLogin login;
        {
            const auto hold = readBays(*kept->moved.enclosure);
            if (bay.presence == presencePresent) {
                login = loginOf(bay);
            }
        }
        BayInfo_t reach;
        reachOf(login, reach);
        if (login.address.empty()) {
            reading.unread = "the module is not present";
        } else {
            (void)readNextBootVersions(reach, reading);
        }
    }
    switch (decidePairArchives(reading, facts)) {
    case PairArchiveMove::dropAside:
        // It runs the firmware the copy was kept for, on that copy.
        (void)dropRestoredAside(kept->moved);
        return;
    case PairArchiveMove::putAsideBack: {
        // Back on the firmware it ran: its archive from before the run
        // belongs to it again.
        std::string told;
        if (undoKeptActive(kept->moved, told) != 0) {
            TAVU_LOG("ERROR: %s", told.c_str());
            addError(TAVU_CHECKPOINT_RENAME_FAILED, told);
        }
        return;
    }
    default:
        break;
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
