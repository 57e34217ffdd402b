// The pair's archives at an end of the run (PairRoles.h): each module of the
// pair that the run may have moved archives on is read once, and the move
// decideAtExit gives for that reading is made. What the run remembers only
// says which modules to read.
#include "ConfigRollback.h"
#include "KeptArchive.h"
#include "PairArchiveDecider.h"
#include "PairRoles.h"
#include "TavuLog.h"

#include <algorithm>
#include <deque>

std::vector<PairRoles::ExitReading> PairRoles::settleArchivesAtExit()
{
    std::deque<BayInfo_t> reach;
    std::string serial;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        // A run that moved no archive of the pair has none to settle.
        if (!onRollbackRoad_ && !held_ && !higherLeft_) {
            return {};
        }
        const auto add = [&reach](const ModuleLogin& login) {
            if (login.address.empty() ||
                std::any_of(reach.begin(), reach.end(), [&login](const BayInfo_t& each) {
                    return each.moduleAddress == login.address;
                })) {
                return;
            }
            BayInfo_t& bay = reach.emplace_back();
            bay.bayNumber = login.bayNumber;
            bay.moduleAddress = login.address;
            bay.modulePassword.assign(login.password.c_str());
        };
        for (const ModuleLogin& module : armedModules_) {
            add(module);
        }
        if (held_) {
            add(held_->login);
        }
        if (higherLeft_ && higherLeft_->record != nullptr) {
            ModuleLogin login;
            login.bayNumber = higherLeft_->record->bayNumber;
            login.address = higherLeft_->told.address;
            login.password.assign(higherLeft_->record->modulePassword.c_str());
            add(login);
        }
        const EnclosureInfo_t* enclosure = enclosure_ != nullptr ? enclosure_ : higherEnclosure_;
        if (enclosure == nullptr && held_) {
            enclosure = held_->enclosure;
        }
        if (enclosure != nullptr) {
            serial = enclosure->serialNumber;
        }
    }
    std::vector<ExitReading> readings;
    for (const BayInfo_t& bay : reach) {
        ExitReading& read = readings.emplace_back();
        read.address = bay.moduleAddress;
        if (readNextBoot(bay, serial, read.reading) != 0) {
            // Nothing moves on a module that cannot say; the lines about
            // it tell what could not be read.
            continue;
        }
        switch (decideAtExit(read.reading)) {
        case PairArchiveMove::copyHeldKeptActive:
            TAVU_LOG("%s boots %s next with no active archive: a copy of %s becomes its active "
                     "archive",
                     bay.moduleAddress.c_str(), read.reading.bootsNext.c_str(),
                     read.reading.heldKeptPath.c_str());
            read.move = PairArchiveMove::copyHeldKeptActive;
            read.moved = copyIntoActive(bay, read.reading.heldKeptPath) == 0;
            break;
        default:
            break;
        }
    }
    return readings;
}
