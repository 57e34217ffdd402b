#include "Enclosure/UpdateProgress.h"

#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/TavuSsh.h"
#include "PeerTimeouts.h"
#include "Platform/Clock.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <algorithm>
#include "TavuErrors.h"

namespace {

constexpr int noProgress = -1;
constexpr int stageShare = 10;
constexpr double moduleShare = 0.9;

bool isInUpdate(const BayInfo_t& bay)
{
    return bay.moduleInfoAvailable == 1 && bay.okToUpgrade == 1 && bay.toBeUpdated;
}

int readEnetProgress(TavuSsh& ssh, BayInfo_t& bay, int& progress)
{
    std::string state;
    if (const int result =
            fw_get_cli_update_state(ssh, bay.moduleAddress, bay.modulePassword, state);
        result != 0) {
        TAVU_LOG("fw_get_cli_update_state failed ");
        return result;
    }
    if (state == "idle") {
        progress = 0;
        return 0;
    }
    std::string text;
    if (const int result =
            fw_get_cli_update_progress(ssh, bay.moduleAddress, bay.modulePassword, text);
        result != 0) {
        TAVU_LOG("fw_get_cli_update_progress failed ");
        return result;
    }
    const double value = toDouble(text);
    // A module never reports beyond 0 to 100; anything else is no reading.
    progress = value >= 0.0 && value <= 100.0 ? static_cast<int>(value) : noProgress;
    return 0;
}

} // namespace

int getModuleUpdateProgress(BayInfo_t& bay, int& progress)
{
    progress = noProgress;
    if (!isInUpdate(bay)) {
        return 0;
    }
    if (isFcModuleType(bay.moduleType)) {
        progress = bay.percent.load();
        return 0;
    }
    TavuSsh ssh;
    if (ssh.createSession(bay.moduleAddress, cliModuleUser, bay.modulePassword) != 0) {
        TAVU_LOG("command session could not be established for bay %d", bay.bayNumber);
        const int attempts = ++bay.failedAttempts;
        TAVU_LOG("number of failed attempts for bay %d: %d", bay.bayNumber, attempts);
        return TAVU_NO_SSH_SESSION;
    }
    // The poll is the run's watch on its modules: a module that goes silent
    // on it after the login must not hold the watch for the hour that a
    // command's output may take, while nothing else may be there to end the
    // silence. Two short reads; a module that answers takes well under a
    // second for them.
    ssh.limitTo(tavu::platform::clock().now() +
                tavu::platform::peerLimit(peerTimeout(PeerTimeout::ProgressRead)));
    const int result = readEnetProgress(ssh, bay, progress);
    (void)ssh.closeSession();
    return result;
}

void getEnclosureUpdatePercent(EnclosureInfo_t& enclosure, int& percent)
{
    int started = 0;
    int advanced = 0;
    int lowest = noProgress;
    for (int index = 0; index < enclosure.bayCount && index < maxInterconnectBays; ++index) {
        BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(index)].get();
        if (bay == nullptr) {
            continue;
        }
        const int state = bay->updateState.load();
        started += state > UPDATE_STATE_NONE ? 1 : 0;
        advanced += state > UPDATE_STATE_TRANSFERRING ? 1 : 0;
        int progress = noProgress;
        (void)getModuleUpdateProgress(*bay, progress);
        if (progress >= 0) {
            lowest = lowest < 0 ? progress : std::min(lowest, progress);
        }
    }
    const int stage = (started == 0 || advanced == 0) ? 0 : stageShare * advanced / started;
    const int modules = lowest < 0 ? 0 : lowest;
    percent = stage + static_cast<int>(moduleShare * modules);
}

int averageEnclosureUpdatePercent(const OwnedEnclosureList& enclosures)
{
    int sum = 0;
    int count = 0;
    for (const auto& enclosure : enclosures) {
        if (enclosure == nullptr || enclosure->serialNumber.empty()) {
            continue;
        }
        sum += enclosure->updatePercent.load();
        ++count;
    }
    return count == 0 ? 0 : sum / count;
}
