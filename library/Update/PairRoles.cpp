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
#include "PairModuleState.h"
#include "StoppedRollback.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/PairArchiveDecider.h"

#include <algorithm>
#include <utility>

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
    return readRoleOnSessionOfItsOwn(ssh, module.address, module.password, mode);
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

// The firmware the module says it runs ("4.40 B4.40"), read over a session
// of its own that ends by `deadline`. 0 with `running`, or the session's or
// the read's code.
int readRunningBy(const ModuleLogin& module, Clock::TimePoint deadline, std::string& running)
{
    TavuSsh ssh;
    ssh.limitTo(deadline);
    if (ssh.createSession(module.address, cliModuleUser, module.password) != 0) {
        return TAVU_NO_SSH_SESSION;
    }
    const int result = fw_get_cli_property(ssh, 1, running);
    (void)ssh.closeSession();
    return result;
}

} // namespace

bool bootsStagedImage(const BayInfo_t* bay)
{
    return bay != nullptr && bay->imageApplied && !bay->rebooted.load();
}

PairRoles::NextBoot PairRoles::lowerNextBoot(const RestoredArchive& restored,
                                             ExitReadings& readings)
{
    if (restored.enclosure == nullptr || restored.lower == nullptr) {
        return NextBoot::itRuns;
    }
    bool applied = false;
    ModuleLogin login;
    {
        const auto hold = readBays(*restored.enclosure);
        applied = restored.lower->imageApplied;
        login = loginOf(*restored.lower);
    }
    PairRunFacts facts;
    facts.moment = PairRunFacts::Moment::exit;
    facts.did = PairRunFacts::Did::keptMadeActive;
    facts.imageApplied = applied;
    // Only a module this run applied an image to may boot one (it is not
    // asked); whether its restart was answered says nothing of whether it
    // was taken. Read once for the whole take-back; its versions decide,
    // whatever else of it could be read.
    const NextBootReading notAsked;
    const NextBootReading& reading = applied ? readAtExit(readings, login, true).reading : notAsked;
    if (decidePairArchives(reading, facts) == PairArchiveMove::putAsideBack) {
        return NextBoot::itRuns;
    }
    if (reading.bootsNext.empty()) {
        BayInfo_t reach;
        reach.moduleAddress = login.address;
        const std::string line = unreadNotice(reach, reading);
        TAVU_LOG("%s", line.c_str());
        const std::lock_guard<std::mutex> hold(mutex_);
        warnings_.push_back(line.substr(line.find(' ') + 1));
        return NextBoot::cannotSay;
    }
    return NextBoot::image;
}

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
    if (restored->lower != nullptr) {
        ModuleLogin lower = loginOf(*restored->lower);
        const std::lock_guard<std::mutex> hold(mutex_);
        restoredOn_ = std::move(lower);
        restoredVersion_ = restored->keptVersion;
        restoredCommitted_ = true;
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
    if (keptAfterRestart_ && keptAfterRestart_->lower != nullptr) {
        restoredOn_ = loginOf(*keptAfterRestart_->lower);
        restoredVersion_ = keptAfterRestart_->keptVersion.empty() ? rollbackVersion_
                                                                  : keptAfterRestart_->keptVersion;
        restoredCommitted_ = false;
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

void PairRoles::rollbackRoad(const EnclosureInfo_t& enclosure, int firstPosition,
                             int secondPosition, std::string olderVersion)
{
    const BayInfo_t* lower = nullptr;
    {
        const auto hold = readBays(enclosure);
        lower = bayAt(enclosure, BayPosition::fromIndex(std::min(firstPosition, secondPosition)));
    }
    const std::lock_guard<std::mutex> hold(mutex_);
    rollbackEnclosure_ = &enclosure;
    rollbackLower_ = lower;
    rollbackVersion_ = std::move(olderVersion);
    onRollbackRoad_ = true;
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
    std::optional<ModuleLogin> restoredOn;
    std::string restoredVersion;
    bool restoredCommitted = false;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        restoredOn.swap(restoredOn_);
        restoredVersion.swap(restoredVersion_);
        restoredCommitted = std::exchange(restoredCommitted_, false);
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
    // The module that runs the restored configuration goes first when it
    // says it runs the firmware that configuration is for: its partner may
    // have come back on the firmware it ran, with the configuration from
    // before the run, and would take the domain onto it.
    const ModuleLogin* keeper = nullptr;
    // The module of a committed rollback whose firmware could not be read:
    // not set first, but the operator learns where the domain went (a
    // stopped rollback's account already says what each module runs and
    // which is set to auto first).
    const ModuleLogin* unread = nullptr;
    if (restoredOn && !restoredVersion.empty()) {
        const BayPosition position = BayPosition::fromBayNumber(restoredOn->bayNumber);
        // A module not present when armed is not set at all.
        if (const ModuleLogin* module = armedAt(position); module != nullptr) {
            std::string running;
            const int read = readRunningBy(
                *module, tavu::platform::clock().now() + tavu::platform::peerLimit(moduleLimit_),
                running);
            if (read == 0 && versionOf(running) == restoredVersion) {
                keeper = module;
                first = position;
                second = position.partner();
            } else {
                if (read != 0 && restoredCommitted) {
                    unread = module;
                }
                logBay(*enclosure, module->bayNumber,
                       read == 0 ? "The module runs " + running + ", not " + restoredVersion +
                                       ": the pair is set to auto in its usual order"
                                 : std::string("The firmware of the module could not be read: "
                                               "the pair is set to auto in its usual order"));
            }
        }
    }
    const int tries = stopping ? 1 : pairAutoTries;
    std::vector<std::string> leftInSlave;
    const ModuleLogin* setFirst = nullptr;
    const ModuleLogin* setAfter = nullptr;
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
        } else {
            setAfter = module;
        }
    }
    // The domain has its manager again once one of the two is primary.
    bool waited = false;
    bool firstPrimary = false;
    if (!stopping && setFirst != nullptr && enclosure->zvMode == 1) {
        waited = true;
        TAVU_LOG("Waiting for the module to become primary");
        if (waitForPrimaryWithin(*enclosure, *setFirst, roleWaitLimit_) != 0) {
            logBay(*enclosure, setFirst->bayNumber,
                   "Module did not come back as primary in 5 Min after setting it from slave "
                   "to auto");
        } else {
            logBay(*enclosure, setFirst->bayNumber, "Enet module came back as primary");
            firstPrimary = true;
        }
    }
    if (keeper != nullptr && setFirst != nullptr && setFirst != keeper) {
        tellDomainNotOnRestored(*enclosure, *keeper, NotOnRestored::notSetFirst, restoredVersion,
                                *setFirst, firstPrimary);
    } else if (unread != nullptr && setFirst != nullptr && setFirst != unread) {
        tellDomainNotOnRestored(*enclosure, *unread, NotOnRestored::firmwareUnread, restoredVersion,
                                *setFirst, firstPrimary);
    } else if (keeper != nullptr && setFirst == keeper && waited && !firstPrimary &&
               setAfter != nullptr) {
        // Set first, but not primary within the wait, while its partner was
        // set to auto right after it: the domain may have gone to the
        // partner, on the configuration from before the rollback. What the
        // modules say now decides, not what the wait last saw.
        const tavu::platform::Clock::TimePoint by =
            tavu::platform::clock().now() + tavu::platform::peerLimit(moduleLimit_);
        int mode = -1;
        if (readRoleBy(*keeper, by, mode) != 0 || mode != ZVM_MODE_PRIMARY) {
            int partnerMode = -1;
            const bool partnerPrimary =
                readRoleBy(*setAfter, by, partnerMode) == 0 && partnerMode == ZVM_MODE_PRIMARY;
            tellDomainNotOnRestored(*enclosure, *keeper, NotOnRestored::notPrimary, restoredVersion,
                                    *setAfter, partnerPrimary);
        }
    }
    return leftInSlave;
}

void PairRoles::tellDomainNotOnRestored(const EnclosureInfo_t& enclosure,
                                        const ModuleLogin& restoredOn, NotOnRestored why,
                                        const std::string& version, const ModuleLogin& partner,
                                        bool partnerPrimary)
{
    std::string running;
    if (readRunningBy(partner,
                      tavu::platform::clock().now() + tavu::platform::peerLimit(moduleLimit_),
                      running) != 0) {
        running = "a firmware that could not be read";
    }
    const std::string keeperId = makeModuleId(enclosure.serialNumber, restoredOn.bayNumber);
    const std::string partnerId = makeModuleId(enclosure.serialNumber, partner.bayNumber);
    std::string what;
    switch (why) {
    case NotOnRestored::notSetFirst:
        what = " runs " + version +
               " on the configuration the rollback restored, but it could not be set to auto "
               "before " +
               partnerId;
        break;
    case NotOnRestored::firmwareUnread:
        what = " came up on the configuration the rollback restored for " + version +
               ", but its firmware could not be read, so it was not set to auto before " +
               partnerId;
        break;
    case NotOnRestored::notPrimary:
        what = " runs " + version +
               " on the configuration the rollback restored and was set to auto before " +
               partnerId + ", but it did not become primary";
        break;
    }
    // Where the module's firmware could not be read, the step waits for it
    // to say it runs the version the restored configuration is for.
    // A module set to auto takes the primary role only while its partner is
    // configured slave (a primary set to slave keeps managing the domain):
    // the partner goes to slave first.
    const std::string firstStep =
        why != NotOnRestored::firmwareUnread
            ? std::string("Set ")
            : "Once " + keeperId + " answers and runs " + version + ", set ";
    const std::string line =
        keeperId + what + ": " + partnerId +
        (partnerPrimary ? " runs the domain" : " may run the domain") + " on " + running +
        ", with the configuration it had before the rollback. " + firstStep + partnerId +
        " to slave, then " + keeperId + " to auto, so that " + keeperId +
        " takes the domain on the restored configuration; then set " + partnerId +
        " to auto and run the update to " + version + " again.";
    TAVU_LOG("ERROR: %s", line.c_str());
    addError(TAVU_ROLE_NOT_RESTORED, line);
}

int PairRoles::takeBack(bool stopping)
{
    std::optional<RestoredArchive> restored;
    std::optional<RestoredArchive> keptAfterRestart;
    bool undoAfterRestart = false;
    std::string step;
    bool armed = false;
    ExitReadings atExit;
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
    {
        // Every session and every comeback wait of the archives' settling
        // ends within the undo's limit, whatever the modules do: what is not
        // done by then stays as it stands, and is told so.
        const TavuSsh::ThreadDeadline settling(tavu::platform::clock().now() +
                                               tavu::platform::peerLimit(undoLimit_));
        const NextBoot lower = restored ? lowerNextBoot(*restored, atExit) : NextBoot::itRuns;
        if (restored && lower == NextBoot::cannotSay) {
            // Nothing is moved on a module that cannot say what its next
            // reset boots; the account tells what each module of the pair
            // says. After its restart it still keeps the restored
            // configuration, since nothing was put back.
            if (undoAfterRestart) {
                settleAfterRestart(*restored->enclosure, *restored->lower, restored->keptVersion,
                                   false);
            } else {
                settleStaged(*restored->enclosure, *restored->lower, restored->keptVersion, step);
            }
        } else if (restored && lower == NextBoot::image) {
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
            } else if (restored->enclosure != nullptr && restored->lower != nullptr) {
                // The lower module boots what it runs, on its archive from
                // before; the higher one may still boot the older image. (A
                // restore known only by its module has no pair to settle.)
                settleStaged(*restored->enclosure, *restored->lower, restored->keptVersion, step);
            }
        } else if (keptAfterRestart) {
            settleAfterRestart(*keptAfterRestart->enclosure, *keptAfterRestart->lower,
                               keptAfterRestart->keptVersion, false);
        } else {
            settleUnrestored(step);
        }
        // The higher module not restarted is settled before it is told,
        // so that the files told are what it keeps after the move.
        settleArchivesAtExit(atExit);
        tellHigherKept();
    }
    tellHigherLeft(atExit);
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
