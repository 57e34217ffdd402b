// The pair's archives at an end of the run (PairRoles.h): each module of the
// pair is read at most once there (the first step that needs its answer
// reads it), and the move decidePairArchives gives for that reading is made. What
// the run remembers only says which modules to read.
#include "ConfigRollback.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "KeptArchive.h"
#include "PairArchiveDecider.h"
#include "PairRoles.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>
#include <iterator>

PairRoles::ExitReading& PairRoles::readAtExit(ExitReadings& readings, const ModuleLogin& login,
                                              bool versionsOnly)
{
    auto known =
        std::find_if(readings.begin(), readings.end(),
                     [&login](const ExitReading& each) { return each.address == login.address; });
    if (known == readings.end()) {
        ExitReading& read = readings.emplace_back();
        read.address = login.address;
        read.reach.bayNumber = login.bayNumber;
        read.reach.moduleAddress = login.address;
        read.reach.modulePassword.assign(login.password.c_str());
        // One that cannot say moves nothing; the lines about it tell what
        // could not be read.
        (void)readNextBootVersions(read.reach, read.reading);
        known = std::prev(readings.end());
    }
    ExitReading& read = *known;
    if (versionsOnly || read.archivesRead || !read.reading.read()) {
        return read;
    }
    std::string serial;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        const EnclosureInfo_t* enclosure = enclosure_ != nullptr ? enclosure_ : higherEnclosure_;
        if (enclosure == nullptr && held_) {
            enclosure = held_->enclosure;
        }
        if (enclosure != nullptr) {
            serial = enclosure->serialNumber;
        }
    }
    read.archivesRead = true;
    (void)readNextBootArchives(read.reach, serial, read.reading);
    return read;
}

void PairRoles::settleArchivesAtExit(ExitReadings& readings)
{
    std::vector<ModuleLogin> modules;
    // The higher module whose archives could not be set aside: its own
    // error tells the files as they stood and what its next reset boots.
    std::string toldLeft;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // A run that set no archive of the pair aside, and left no higher
        // module of a committed rollback unrestarted (its older image may
        // stay staged over its archive), has none to settle here: the moves
        // around a restart and a restore settle theirs.
        if (!held_ && !higherLeft_ && !higherAwaiting_) {
            return;
        }
        const auto add = [&modules](int bayNumber, const std::string& address,
                                    const SecureBuffer& password) {
            ModuleLogin& login = modules.emplace_back();
            login.bayNumber = bayNumber;
            login.address = address;
            login.password.assign(password.c_str());
        };
        for (const ModuleLogin& module : armedModules_) {
            add(module.bayNumber, module.address, module.password);
        }
        if (held_) {
            add(held_->login.bayNumber, held_->login.address, held_->login.password);
        }
        if (higherLeft_) {
            toldLeft = higherLeft_->told.address;
        }
        if (higherLeft_ && higherLeft_->record != nullptr) {
            add(higherLeft_->record->bayNumber, higherLeft_->told.address,
                higherLeft_->record->modulePassword);
        }
        if (higherAwaiting_) {
            add(higherAwaiting_->bayNumber, higherAwaiting_->address, higherAwaiting_->password);
        }
    }
    for (const ModuleLogin& login : modules) {
        if (login.address.empty()) {
            continue;
        }
        ExitReading& read = readAtExit(readings, login, false);
        if (read.move != PairArchiveMove::none) {
            continue;
        }
        switch (decidePairArchives(read.reading, PairRunFacts{})) {
        case PairArchiveMove::copyHeldKeptActive:
            TAVU_LOG("%s boots %s next with no active archive: a copy of %s becomes its active "
                     "archive",
                     read.address.c_str(), read.reading.bootsNext.c_str(),
                     read.reading.heldKeptPath.c_str());
            read.move = PairArchiveMove::copyHeldKeptActive;
            read.moved = copyIntoActive(read.reach, read.reading.heldKeptPath) == 0;
            break;
        case PairArchiveMove::makeKeptActive:
            if (read.address == toldLeft) {
                break;
            }
            read.move = PairArchiveMove::makeKeptActive;
            settleStagedOverActive(read, login);
            break;
        default:
            break;
        }
    }
}

void PairRoles::settleStagedOverActive(ExitReading& read, const ModuleLogin& login)
{
    const std::string& staged = read.reading.bootsNext;
    std::string told;
    read.moved = activateKeptForStaged(read.reach, staged, told);
    if (read.moved) {
        TAVU_LOG("WARNING: %s", told.c_str());
        const std::lock_guard<std::mutex> hold(mutex_);
        warnings_.push_back(std::move(told));
        return;
    }
    // Nothing moved (a copy that is not whole is never made active): its
    // next reset would boot the older image on the archive of the firmware
    // it runs.
    const std::string files = listConfigArchives(login, true);
    const std::string line =
        "The module " + read.address + " has " + staged + " staged for its next reset, but " +
        "its copy kept for " + staged + " could not be made its active archive: it keeps " +
        (files.empty() ? std::string("no configuration archive") : files) +
        ". Before that reset, make a whole copy of the configuration kept for " + staged +
        " its active archive " + zvmConfigArchivePath + ".";
    TAVU_LOG("ERROR: %s", line.c_str());
    addError(TAVU_CHECKPOINT_RENAME_FAILED, line);
}
