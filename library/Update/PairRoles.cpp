#include "PairRoles.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/ModuleLog.h"
#include "Enclosure/ModuleRoles.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/CliCommands.h"
#include "SecureBuffer.h"
#include "TavuErrors.h"
#include "TavuLog.h"

namespace {

using tavu::platform::clock;
using tavu::platform::Clock;

// What one try needs of a module, copied under the enclosure's lock: an
// activation thread may read the record afresh meanwhile.
struct PairModule {
    int bayNumber = 0;
    bool takesPart = false;
    std::string address;
    SecureBuffer password;
};

PairModule readPairModule(const EnclosureInfo_t& enclosure, BayPosition position)
{
    PairModule module;
    module.bayNumber = position.bayNumber();
    const auto hold = readBays(enclosure);
    const BayInfo_t* bay = bayAt(enclosure, position);
    if (bay != nullptr && bay->presence == presencePresent && bay->powerState == powerOn) {
        module.takesPart = true;
        module.address = bay->moduleAddress;
        module.password.assign(bay->modulePassword.c_str());
    }
    return module;
}

// One module to auto, tried again after a pause while it does not answer
// (it may be restarting), all within `limit` of real time: a try that the
// module holds is cut at the limit, and no try starts after it. 0 or the
// last try's code.
int setAutoWithRetries(const EnclosureInfo_t& enclosure, const PairModule& module, int tries,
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

} // namespace

void PairRoles::arm(EnclosureInfo_t& enclosure, int bayNumber)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    enclosure_ = &enclosure;
    bayNumber_ = bayNumber;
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
    std::string higherKept;
    const int result = finishRollbackRestore(*restored, higherKept);
    if (!higherKept.empty()) {
        const std::lock_guard<std::mutex> hold(mutex_);
        warnings_.push_back(std::move(higherKept));
    }
    return result;
}

void PairRoles::keepRestoredArchive(const std::string& stopped)
{
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        undo_.reset();
    }
    TAVU_LOG("ERROR: %s", stopped.c_str());
    addError(TAVU_ROLLBACK_LOWEST_BAY_FAILED, stopped);
}

void PairRoles::addError(int code, std::string line)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (errors_.empty()) {
        errorResult_ = code;
    }
    errors_.push_back(std::move(line));
}

void PairRoles::undoRollback(const RestoredArchive& restored)
{
    if (undoRollbackRestore(restored) == 0) {
        return;
    }
    // The pair may well be back in its roles: what stands wrong is the
    // archive, a failed rename on the module.
    addError(TAVU_CHECKPOINT_RENAME_FAILED,
             "The configuration archive of " + restored.lower->moduleAddress +
                 " could not be put back as it was before the rollback");
}

std::vector<std::string> PairRoles::setPairAuto(bool stopping)
{
    EnclosureInfo_t* enclosure = nullptr;
    int bayNumber = 0;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        enclosure = enclosure_;
        bayNumber = bayNumber_;
    }
    BayPosition first;
    BayPosition second;
    {
        const auto hold = readBays(*enclosure);
        autoRoleOrder(*enclosure, bayNumber - 1, first, second);
    }
    const int tries = stopping ? 1 : pairAutoTries;
    std::vector<std::string> leftInSlave;
    BayPosition setFirst;
    // Each module on its own: one that does not answer does not keep the
    // other in slave mode.
    for (const BayPosition position : {first, second}) {
        const PairModule module = readPairModule(*enclosure, position);
        if (!module.takesPart) {
            continue;
        }
        if (setAutoWithRetries(*enclosure, module, tries, moduleLimit_) != 0) {
            leftInSlave.push_back(makeModuleId(enclosure->serialNumber, module.bayNumber));
        } else if (!setFirst.valid()) {
            setFirst = position;
        }
    }
    // The domain has its manager again once one of the two is primary.
    if (!stopping && setFirst.valid() && enclosure->zvMode == 1) {
        TAVU_LOG("Waiting for the module to become primary");
        if (waitForModuleState(*enclosure, setFirst.index(), ZVM_MODE_PRIMARY) != 0) {
            logBay(*enclosure, setFirst.bayNumber(),
                   "Module did not come back as primary in 5 Min after setting it from slave "
                   "to auto");
        } else {
            logBay(*enclosure, setFirst.bayNumber(), "Enet module came back as primary");
        }
    }
    return leftInSlave;
}

int PairRoles::takeBack(bool stopping)
{
    std::optional<RestoredArchive> restored;
    bool armed = false;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        restored.swap(undo_);
        armed = armed_;
        armed_ = false;
    }
    if (restored) {
        undoRollback(*restored);
    }
    if (!armed) {
        return 0;
    }
    TAVU_LOG("Setting Primary and Backup module to auto state");
    const std::vector<std::string> leftInSlave = setPairAuto(stopping);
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
