// The Ethernet activation orders in update runs against the simulated
// domain. The run's records, its monitor and its summary are the engine's
// own (startModuleUpdates); each Ethernet module's update thread stages the
// package's version on its simulated module as apply.update leaves it; then
// the activation drivers and orders run for real: restarts, forced failover,
// role and checkpoint waits reach the module farm and the domain manager.
//
// Each case is read off the simulator's journal (which module was told to
// restart, and when the domain was failed over), the modules' results, the
// run's outcome and the log lines that end an order. One lab per case: the
// modules' firmware, roles and files change under it.
#include "../enclosure/UpdateRunLab.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/MultiEnclosure.h"
#include "Enclosure/UpdateMarkers.h"
#include "EnetHooks.h"
#include "EnetLab.h"
#include "EnetServices.h"
#include "Operations/TavuOperations.h"
#include "TavuErrors.h"
#include "Update/ModuleThreads.h"
#include "Update/ThreadStop.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <thread>

// A namespace of its own: the lab programs compile their sources in batches.
namespace tavu::test::enet_orders {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNewVersion = "4.50";
constexpr const char* kNewBuild = "2026-04-01";
constexpr const char* kAbort =
    "Aborting further activations as this would destroy the ZV Domain configuration.";
constexpr const char* kPairFailed = "Failed to activate Primary and Backup modules";
constexpr const char* kEnetStopped = "ZV Enet Activation Failed";
constexpr const char* kRunFailed = "Firmware update failed on one or more modules";
constexpr const char* kRunSucceeded =
    "SUCCESS: All firmware update operations completed successfully";
constexpr const char* kActiveArchive = "/images/archives/zvmConfig.tgz";
constexpr const char* kRecoveryTimedOut = "Timed out waiting for domain recovery";

// What a case does to the domain before the run, or while it runs.
enum class Fault {
    none,
    // The backup restarts, and the domain's checkpoint is never valid again.
    checkpointLost,
    // The domain manager never moves to the backup.
    failoverNeverHappens,
    // The former primary comes back and keeps answering the slave role.
    primaryInWrongRole,
    // The module in bay 5 does not come back from its restart.
    oddModuleStaysDown,
    // The module in bay 6 never answers the domain-mode query.
    domainModeNeverAnswered,
    // The module in bay 1 answers its restart as a real restart does and
    // stays up, its image still staged (its update marker stands).
    lowestRestartNotDone,
    // The module in bay 1 refuses to switch its FTP service off once the
    // images are staged.
    primaryFtpOffRefused,
};

// How the modules' restarts follow each other, beyond their order.
enum class Pace {
    any,
    // Each module restarts only once the one before is back and read.
    oneAfterAnother,
    // Every module restarts before any of them is read back.
    allTogether,
};

// The configuration archives on the domain-manager pair before the run, and
// what the run must leave of them.
enum class Archives {
    // None planted, none looked at.
    notLookedAt,
    // An active and a kept archive on both: on a rollback the kept one
    // becomes the lower module's active archive, the other module keeps
    // neither.
    keptRestored,
    // The same, and the rollback stops before the lower module's restart
    // with the older image staged on it: the kept one stays its active
    // archive for the reset that boots that image, a copy of it under the
    // kept name.
    keptActiveForStagedImage,
    // Active archives only: a rollback finds nothing to restore and deletes
    // nothing.
    nothingKeptNothingDeleted,
    // An active and an old kept archive on both, outside a domain: the kept
    // ones go, the active ones stay.
    oldKeptCleared,
    // Kept for the package's firmware on both; the higher module's active
    // archive is that copy (it runs that firmware on it): the lower one's
    // kept copy becomes its active archive, the higher one keeps both.
    higherRunsItsKept,
};

struct OrderCase {
    const char* name;
    // -oe as an option index: 0 odd-even, 1 parallel, 2 serial, 3 manual.
    int enetOrderOption = 0;
    Fault fault = Fault::none;
    bool rollback = false;
    Archives archives = Archives::notLookedAt;
    // The primary served a Fibre Channel image from its FTP service, which
    // the run switches off (for real) before the activation.
    bool ftpOnPrimary = false;
    // The run repairs the domain's 4.30 archive and saves a new
    // configuration backup, encrypted with the run's -cp password.
    bool repaired = false;
    // Bay 2 is the domain's primary and already runs the package's
    // firmware; only bay 1 is updated, and the pair is not set to slave
    // (its primary takes no image).
    bool higherPrimaryOnPackage = false;
    // The domain's steps in journal order; the modules of one step restart
    // in any order among themselves. "failover M" is the forced failover of
    // the domain manager on module M.
    std::vector<std::vector<std::string>> steps = {};
    Pace pace = Pace::any;
    // The updated modules that end with result 0; every other updated
    // module ends failed.
    std::set<std::string> activated = {};
    // The modules that run the package's version after the run.
    std::set<std::string> onNewFirmware = {};
    bool succeeded = false;
    bool fcActivated = false;
    std::vector<std::string> lines = {}; // logged, in this order
    std::vector<std::string> absent = {};
};

const std::set<std::string> kDomainModules = {"SIM10ENC:1", "SIM10ENC:2", "SIM10ENC:5",
                                              "SIM10ENC:6"};
const std::vector<std::vector<std::string>> kOddEvenSteps = {
    {"SIM10ENC:2"}, {"failover SIM10ENC:1"}, {"SIM10ENC:1"}, {"SIM10ENC:5"}, {"SIM10ENC:6"}};

// Serial and parallel orders restart the lowest bay first on a rollback: a
// rollback stopped there is told as stopped at that step, in either order.
OrderCase rollbackStoppedAtTheLowestBay(const char* name, int enetOrderOption)
{
    return {.name = name,
            .enetOrderOption = enetOrderOption,
            .fault = Fault::lowestRestartNotDone,
            .rollback = true,
            .archives = Archives::keptActiveForStagedImage,
            .steps = {{"SIM10ENC:1"}},
            .fcActivated = true,
            .lines = {"Restoring the config info for Rollback Activation",
                      "stopped at the lowest bay's activation, before the restart of SIM10ENC:1",
                      kRunFailed},
            .absent = {"stopped at the preparation of the activations"}};
}

const OrderCase kCases[] = {
    {.name = "OddEvenKeepsTheDomainUp",
     .steps = kOddEvenSteps,
     .activated = kDomainModules,
     .onNewFirmware = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Enet Activation order is Odd-Even", "Force Failover to Backup Module Succeeded",
               "Checkpointing is Successful", "Checkpointing is Successful", kRunSucceeded},
     .absent = {kAbort, kRecoveryTimedOut}},
    // Waiting for the domain after the activation only logs a module that
    // never answers: the result stays.
    {.name = "RecoveryWaitOutlastedByASilentModule",
     .fault = Fault::domainModeNeverAnswered,
     .steps = kOddEvenSteps,
     .activated = kDomainModules,
     .onNewFirmware = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"[SIM10ENC:6] Timed out waiting for domain recovery",
               "Domain recovery timed out waiting for one or more modules", kRunSucceeded},
     .absent = {kAbort, "[SIM10ENC:5] Timed out waiting for domain recovery"}},
    {.name = "OddEvenLeavesThePairOutInThePrimaryEnclosureOnly",
     .steps =
         {{"SIM10ENC:2"}, {"failover SIM10ENC:1"}, {"SIM10ENC:1"}, {"SIM20ENC:1"}, {"SIM20ENC:2"}},
     .activated = {"SIM10ENC:1", "SIM10ENC:2", "SIM20ENC:1", "SIM20ENC:2"},
     .onNewFirmware = {"SIM10ENC:1", "SIM10ENC:2", "SIM20ENC:1", "SIM20ENC:2"},
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Enet Activation order is Odd-Even", kRunSucceeded},
     .absent = {kAbort, kRecoveryTimedOut}},
    {.name = "SerialRestartsEachModuleOnceThePreviousIsBack",
     .enetOrderOption = 2,
     .steps = kOddEvenSteps,
     .pace = Pace::oneAfterAnother,
     .activated = kDomainModules,
     .onNewFirmware = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Enet Activation order is Serial", kRunSucceeded},
     .absent = {kAbort}},
    {.name = "ParallelRestartsAllBeforeTheFirstIsVerified",
     .enetOrderOption = 1,
     .steps = {{"SIM10ENC:1", "SIM10ENC:2", "SIM10ENC:5", "SIM10ENC:6"}},
     .pace = Pace::allTogether,
     .activated = kDomainModules,
     .onNewFirmware = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Enet Activation order is Parallel", kRunSucceeded},
     .absent = {kAbort}},
    {.name = "ManualRestartsNoneAfterTheRepairedBackup",
     .enetOrderOption = 3,
     .repaired = true,
     .activated = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Fixing ZV 4.30 upgrade issue with the network configuration",
               "Enet Activation order is Manual",
               "ZV-Enet Module Firmware Updates have been completed. Please refer to the users "
               "guide for activation steps.",
               kRunSucceeded},
     .absent = {"Warning: Failed to save the new Zevrin configuration backup"}},
    {.name = "OutsideADomainOldKeptArchivesGoAndNothingWaitsForTheDomain",
     .archives = Archives::oldKeptCleared,
     .steps = {{"SIM10SML:2"}, {"SIM10SML:1"}},
     .activated = {"SIM10SML:1", "SIM10SML:2"},
     .onNewFirmware = {"SIM10SML:1", "SIM10SML:2"},
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Enet Activation order is Odd-Even", kRunSucceeded},
     .absent = {"Error in deleting old backedup zvmConfig file",
                "Waiting for checkpoint to become valid", "Force failover started",
                "Timed out waiting for domain recovery"}},
    {.name = "CheckpointNeverValid",
     .fault = Fault::checkpointLost,
     .steps = {{"SIM10ENC:2"}},
     .activated = {"SIM10ENC:2"},
     .onNewFirmware = {"SIM10ENC:2"},
     .lines = {"Checkpoint validation failed between primary and backup module", kPairFailed,
               kAbort, kEnetStopped, kRunFailed},
     .absent = {"Force failover started"}},
    {.name = "FailoverNeverHappens",
     .fault = Fault::failoverNeverHappens,
     .steps = {{"SIM10ENC:2"}, {"failover SIM10ENC:1"}},
     .activated = {"SIM10ENC:2"},
     .onNewFirmware = {"SIM10ENC:2"},
     .lines = {"Fail over to backup module failed",
               "Failover not successful to activate primary module", kAbort, kPairFailed, kAbort,
               kEnetStopped, kRunFailed}},
    {.name = "PrimaryComesBackInTheWrongRole",
     .fault = Fault::primaryInWrongRole,
     .steps = {{"SIM10ENC:2"}, {"failover SIM10ENC:1"}, {"SIM10ENC:1"}},
     .activated = {"SIM10ENC:1", "SIM10ENC:2"},
     .onNewFirmware = {"SIM10ENC:1", "SIM10ENC:2"},
     .lines = {"Module did not come up with proper role", kPairFailed, kAbort, kEnetStopped,
               kRunFailed}},
    {.name = "OddModuleDoesNotComeBack",
     .fault = Fault::oddModuleStaysDown,
     .steps = kOddEvenSteps,
     .activated = {"SIM10ENC:1", "SIM10ENC:2", "SIM10ENC:6"},
     .onNewFirmware = {"SIM10ENC:1", "SIM10ENC:2", "SIM10ENC:6"},
     .fcActivated = true,
     .lines = {"[SIM10ENC:5] Failed update with error",
               "Failed to activate some of the Enet modules in the Odd Side", kRunFailed},
     .absent = {kAbort, kEnetStopped}},
    {.name = "RollbackRestoresTheKeptArchive",
     .rollback = true,
     .archives = Archives::keptRestored,
     .steps = {{"SIM10ENC:5"}, {"SIM10ENC:1"}, {"SIM10ENC:2", "SIM10ENC:6"}},
     .activated = kDomainModules,
     .onNewFirmware = kDomainModules,
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Restoring the config info for Rollback Activation",
               "Odd-Even activation successfully completed for Rollback Downgrade", kRunSucceeded},
     .absent = {"Error in Restroing", "Force failover started"}},
    rollbackStoppedAtTheLowestBay("RollbackSerialStoppedAtTheLowestBay", 2),
    rollbackStoppedAtTheLowestBay("RollbackParallelStoppedAtTheLowestBay", 1),
    // A rollback that ends before the activation, with the older image
    // staged on both modules of the pair: each gets its copy kept for that
    // image active for the reset that boots it, and the console says where
    // the rollback stopped.
    {.name = "RollbackEndedBeforeTheActivationByTheFtpSwitchOff",
     .fault = Fault::primaryFtpOffRefused,
     .rollback = true,
     .archives = Archives::keptActiveForStagedImage,
     .ftpOnPrimary = true,
     .lines = {"Failed to disable the ftp service on the ZV Enet Module",
               "stopped at the switch-off of the FTP services, before the restart of "
               "SIM10ENC:1"},
     .absent = {"Restoring the config info for Rollback Activation"}},
    // The run after a stopped rollback whose lowest bay the operator reset:
    // its partner, already on the older firmware and its copy kept for it,
    // took the primary role. The lowest bay is rolled back alone and comes
    // back as that primary's backup; the domain stays with the partner.
    {.name = "RollbackOfTheLowestBayAloneBesideThePrimaryOnTheOlderFirmware",
     .rollback = true,
     .archives = Archives::higherRunsItsKept,
     .higherPrimaryOnPackage = true,
     .steps = {{"SIM10ENC:1"}},
     .activated = {"SIM10ENC:1"},
     .onNewFirmware = {"SIM10ENC:1", "SIM10ENC:2"},
     .succeeded = true,
     .fcActivated = true,
     .lines = {"Restoring the config info for Rollback Activation",
               "[SIM10ENC:2] The module is the domain's primary on 4.50 with its copy kept for "
               "4.50 active: the lowest bay is to come back from its restart as its backup",
               "Odd-Even activation successfully completed for Rollback Downgrade", kRunSucceeded},
     .absent = {"Lowest Enet bay did not come up as PRIMARY", "Force failover started"}},
    {.name = "RollbackWithoutAKeptArchiveRestartsNothing",
     .rollback = true,
     .archives = Archives::nothingKeptNothingDeleted,
     .fcActivated = true,
     .lines = {"Restoring the config info for Rollback Activation",
               "Failed to get the Rollback Checkpoint Version and Enclosure Serial Number from "
               "Primary module",
               "Error in Restroing the config information for Rollback Activation", kRunFailed},
     .absent = {kEnetStopped}},
};

// A module of the run as the farm knows it.
struct FarmEntry {
    std::string id;
    std::string address;
    int enclosure = 0;
    int bay = 0;
};

std::vector<FarmEntry> farmModules()
{
    std::vector<FarmEntry> modules;
    const nlohmann::json now = farmState();
    for (std::size_t e = 0; e < now["enclosures"].size(); ++e) {
        const nlohmann::json& enclosure = now["enclosures"][e];
        for (std::size_t m = 0; m < enclosure["modules"].size(); ++m) {
            const nlohmann::json& module = enclosure["modules"][m];
            if (module.value("address", "").empty()) {
                continue;
            }
            modules.push_back({enclosure["serialNumber"].get<std::string>() + ":" +
                                   std::to_string(module["bay"].get<int>()),
                               module["address"].get<std::string>(), static_cast<int>(e),
                               static_cast<int>(m)});
        }
    }
    return modules;
}

// A module command the farm took: its arrival, module and line.
struct FarmCommand {
    long long seq = 0;
    std::string id;
    std::string line;
};

std::vector<FarmCommand> farmCommands(const std::vector<FarmEntry>& modules)
{
    std::map<std::string, std::string> ids;
    for (const FarmEntry& module : modules) {
        ids[module.address] = module.id;
    }
    std::vector<FarmCommand> commands;
    for (const nlohmann::json& line : journal()) {
        if (line.value("service", "") == "ssh" && line.value("event", "") == "command" &&
            ids.count(line.value("address", "")) != 0) {
            commands.push_back({line.value("seq", 0LL), ids[line.value("address", "")],
                                line.value("command", "")});
        }
    }
    return commands;
}

// The domain's steps: restarts ("M") and forced failovers ("failover M").
std::vector<FarmCommand> domainSteps(const std::vector<FarmCommand>& commands)
{
    std::vector<FarmCommand> steps;
    for (const FarmCommand& command : commands) {
        if (command.line.find("restart_system") != std::string::npos) {
            steps.push_back({command.seq, command.id, command.line});
        } else if (command.line.find("zvm_failover_force=yes") != std::string::npos) {
            steps.push_back({command.seq, "failover " + command.id, command.line});
        }
    }
    return steps;
}

// The program's own pauses pass `factor` times faster than the lab's time
// scale makes them, those of half a minute and more `longFactor` times on
// top (below 1: slower); the clock's time itself runs as the scale makes it. A peer's time to
// answer is a deadline on that time, so it keeps the lab's margin however
// short the pauses get.
class FasterPauses final : public platform::Clock {
public:
    FasterPauses(platform::Clock& inner, double factor, double longFactor)
        : inner_(inner), factor_(factor), longFactor_(longFactor)
    {
    }
    TimePoint now() override { return inner_.now(); }
    void sleepFor(Duration duration) override
    {
        const double divisor =
            duration >= std::chrono::seconds(30) ? factor_ * longFactor_ : factor_;
        inner_.sleepFor(std::chrono::duration_cast<Duration>(duration / divisor));
    }

private:
    platform::Clock& inner_;
    const double factor_;
    const double longFactor_;
};

class EnetOrdersLab : public UpdateRunLab, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override
    {
        UpdateRunLab::SetUp();
        // A restart keeps a module away for about the activation's pause.
        setState("/moduleTimes/restartAwayMs", 8000);
        modules_ = farmModules();
        // Five times the lab's scale for the engine's pauses; the case whose
        // checkpoint never turns valid again waits out its 180 validations,
        // half a minute apart, six times faster still. The parallel order is
        // seen in every restart coming before any module is read back, which
        // the pause after a restart (40 s) must leave room for: the threads of
        // one group may send their restarts seconds apart on a loaded machine
        // under a sanitizer, so that pause runs at the lab's scale, four times
        // slower (8 s).
        double longFactor = 1;
        if (GetParam().fault == Fault::checkpointLost) {
            longFactor = 6;
        } else if (GetParam().pace == Pace::allTogether) {
            longFactor = 0.05;
        }
        faster_ = std::make_unique<FasterPauses>(platform::clock(), 5, longFactor);
        fasterInstalled_ = std::make_unique<platform::ScopedClock>(*faster_);
    }
    void TearDown() override
    {
        runOver_ = true;
        if (watcher_.joinable()) {
            watcher_.join();
        }
        fasterInstalled_.reset();
        faster_.reset();
        UpdateRunLab::TearDown();
    }

    [[nodiscard]] const FarmEntry& farmModule(const std::string& id) const
    {
        const auto found = std::find_if(modules_.begin(), modules_.end(),
                                        [&id](const FarmEntry& each) { return each.id == id; });
        EXPECT_NE(found, modules_.end()) << id;
        return found != modules_.end() ? *found : modules_.front();
    }
    [[nodiscard]] std::string modulePointer(const std::string& id) const
    {
        const FarmEntry& module = farmModule(id);
        return "/enclosures/" + std::to_string(module.enclosure) + "/modules/" +
               std::to_string(module.bay);
    }

    // Once the farm was told to restart the module, `then` runs (on another
    // thread; bounded by the end of the run).
    void onRestartOf(const std::string& id, std::function<void()> then)
    {
        watcher_ = std::thread([this, id, then = std::move(then)] {
            while (!runOver_) {
                for (const FarmCommand& step : domainSteps(farmCommands(modules_))) {
                    if (step.id == id && isAway(id)) {
                        // Past the moment the module went away, so a test
                        // that brings it back finds it gone.
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        then();
                        return;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
    }

    [[nodiscard]] bool isAway(const std::string& id) const
    {
        const FarmEntry& module = farmModule(id);
        return farmState()["enclosures"][module.enclosure]["modules"][module.bay]["cli"].value(
            "away", false);
    }

    void moduleFault(const std::string& id, nlohmann::json fault)
    {
        fault["command"] = "moduleFault";
        fault["address"] = farmModule(id).address;
        control(fault);
    }

    void plantBefore(Fault fault)
    {
        switch (fault) {
        case Fault::none:
            break;
        case Fault::checkpointLost:
            moduleFault("SIM10ENC:2", {{"kind", "stayDown"}});
            onRestartOf("SIM10ENC:2", [this] {
                setState("/domain/checkpointState", "REDUNDANCY-NOT-CONFIGURED");
                control({{"command", "moduleBack"}, {"address", farmModule("SIM10ENC:2").address}});
            });
            break;
        case Fault::failoverNeverHappens:
            setState("/moduleTimes/failoverMs", 86400000); // a day: never, however slow the run
            break;
        case Fault::primaryInWrongRole:
            moduleFault("SIM10ENC:1", {{"kind", "stayDown"}});
            onRestartOf("SIM10ENC:1", [this] {
                moduleFault("SIM10ENC:1", {{"kind", "value"},
                                           {"property", "zvm_mode"},
                                           {"value", "slave"},
                                           {"count", 40}});
                control({{"command", "moduleBack"}, {"address", farmModule("SIM10ENC:1").address}});
            });
            break;
        case Fault::oddModuleStaysDown:
            moduleFault("SIM10ENC:5", {{"kind", "stayDown"}});
            break;
        case Fault::lowestRestartNotDone:
            moduleFault("SIM10ENC:1", {{"kind", "exitStatus"},
                                       {"match", "restart_system"},
                                       {"exitStatus", 0},
                                       {"output", "The system is going down for restart\n"}});
            break;
        case Fault::primaryFtpOffRefused:
            moduleFault("SIM10ENC:1",
                        {{"kind", "exitStatus"}, {"match", "ftpctl -d"}, {"exitStatus", 1}});
            break;
        case Fault::domainModeNeverAnswered:
            control({{"command", "drop"},
                     {"service", "zvm"},
                     {"operation", "getDomainMode"},
                     {"address", farmModule("SIM10ENC:6").address},
                     {"count", 1000}});
            break;
        }
    }

    // The domain-manager pair of the first enclosure (bays 1 and 2), and the
    // name under which an earlier run kept the active archive for rollback.
    struct Pair {
        std::string lower;
        std::string higher;
        std::string keptPath;
    };
    [[nodiscard]] static Pair domainPair()
    {
        const nlohmann::json enclosure = farmState()["enclosures"][0];
        const std::string serial = enclosure["serialNumber"].get<std::string>();
        const std::string version = enclosure["modules"][0].value("firmwareVersion", "");
        return {serial + ":1", serial + ":2",
                "/images/archives/zvmConfig-" + version + "-" + serial + ".tgz"};
    }

    void plantArchives(Archives archives)
    {
        if (archives == Archives::notLookedAt) {
            return;
        }
        Pair pair = domainPair();
        if (archives == Archives::keptActiveForStagedImage ||
            archives == Archives::higherRunsItsKept) {
            // Kept for the firmware the rollback stages: the package's.
            const std::string serial = pair.lower.substr(0, pair.lower.find(':'));
            pair.keptPath =
                std::string("/images/archives/zvmConfig-") + kNewVersion + "-" + serial + ".tgz";
        }
        plantedPair_ = pair;
        for (const std::string& id : {pair.lower, pair.higher}) {
            plantArchive(id, kActiveArchive, "active of " + id);
            if (archives != Archives::nothingKeptNothingDeleted) {
                plantArchive(id, pair.keptPath, "kept for rollback");
            }
        }
        if (archives == Archives::higherRunsItsKept) {
            const fs::path address = farmModule(pair.higher).address;
            fs::copy_file(farmTreeFile(address, pair.keptPath),
                          farmTreeFile(address, kActiveArchive),
                          fs::copy_options::overwrite_existing);
            planted_[pair.higher + kActiveArchive] = planted_.at(pair.higher + pair.keptPath);
        }
    }

    void expectArchives(Archives archives) const
    {
        // The kept name as planted: a rollback changes the version it is
        // made of.
        const Pair& pair = plantedPair_;
        switch (archives) {
        case Archives::notLookedAt:
            break;
        case Archives::keptRestored:
            EXPECT_EQ(moduleFile(pair.lower, kActiveArchive), planted_.at(pair.lower + pair.keptPath));
            EXPECT_FALSE(moduleHas(pair.lower, pair.keptPath));
            EXPECT_FALSE(moduleHas(pair.higher, kActiveArchive));
            EXPECT_FALSE(moduleHas(pair.higher, pair.keptPath));
            break;
        case Archives::keptActiveForStagedImage:
            for (const std::string& id : {pair.lower, pair.higher}) {
                EXPECT_EQ(moduleFile(id, kActiveArchive), planted_.at(id + pair.keptPath)) << id;
                EXPECT_EQ(moduleFile(id, pair.keptPath), planted_.at(id + pair.keptPath)) << id;
            }
            break;
        case Archives::higherRunsItsKept:
            EXPECT_EQ(moduleFile(pair.lower, kActiveArchive),
                      planted_.at(pair.lower + pair.keptPath));
            EXPECT_EQ(moduleFile(pair.higher, kActiveArchive),
                      planted_.at(pair.higher + pair.keptPath));
            EXPECT_EQ(moduleFile(pair.higher, pair.keptPath),
                      planted_.at(pair.higher + pair.keptPath));
            break;
        case Archives::nothingKeptNothingDeleted:
        case Archives::oldKeptCleared:
            for (const std::string& id : {pair.lower, pair.higher}) {
                EXPECT_EQ(moduleFile(id, kActiveArchive), planted_.at(id + kActiveArchive));
                EXPECT_FALSE(moduleHas(id, pair.keptPath)) << id;
            }
            break;
        }
    }

    // The configuration backups that the domain manager handed out, as
    // saved in the directory the program was started in.
    [[nodiscard]] std::vector<std::string> savedBackups() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_ / "start")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("zvConfig-RUN", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    // A whole configuration archive (the program keeps and restores no
    // other) with one record holding `text`; its bytes are remembered by
    // module and path.
    void plantArchive(const std::string& id, const std::string& path, const std::string& text)
    {
        const fs::path local = farmTreeFile(farmModule(id).address, path);
        fs::create_directories(local.parent_path());
        const fs::path tree = root_ / ("archive-" + std::to_string(planted_.size()));
        fs::create_directories(tree / "ZvDomain");
        std::ofstream(tree / "ZvDomain" / "record.dat") << text << "\n";
        const std::string command =
            "tar -czf '" + local.string() + "' -C '" + tree.string() + "' .";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        planted_[id + path] = fileText(local.string());
    }
    [[nodiscard]] std::string moduleFile(const std::string& id, const std::string& path) const
    {
        return fileText(farmTreeFile(farmModule(id).address, path));
    }
    [[nodiscard]] bool moduleHas(const std::string& id, const std::string& path) const
    {
        return fs::exists(farmTreeFile(farmModule(id).address, path));
    }

    // The context of a run over the lab's domain: every enclosure of it read,
    // the domain manager's pair known, a package of version kNewVersion for
    // each kind of module.
    std::unique_ptr<TavuContext> prepareContext(bool rollback)
    {
        auto context = makeContext();
        signIn(*context);
        context->inZvDomain = context->enclosures[0]->zvMode == 1;
        if (farmState()["enclosures"].size() > 1) {
            EXPECT_EQ(detectZvmDomainMode(*context, kZvmAdmin, SecureBuffer(kZvmAdminPassword)), 0);
        }
        // Outside a domain the first Ethernet module stands for the primary.
        std::string managerAddress;
        const int found = getPrimaryZvmAddress(*context->enclosures[0], managerAddress);
        EXPECT_TRUE(found == 0 || (found == TAVU_NO_ZVM_DOMAIN && !context->inZvDomain)) << found;
        context->rollbackRequested = rollback;
        context->package = std::make_unique<FirmwarePackageInfo>();
        for (const int type :
             {MODULE_TYPE_ZV_ENET, MODULE_TYPE_ZV_G2ENET, MODULE_TYPE_ZV_ENETFCOE}) {
            PackageComponent image;
            image.moduleType = type;
            image.version = kNewVersion;
            image.build = kNewBuild;
            context->package->components.push_back(image);
        }
        context->packageLoaded = true;
        return context;
    }

    // Every Ethernet module that is present and powered takes the package.
    std::vector<std::string> selectModules(TavuContext& context)
    {
        std::vector<std::string> ids;
        for (const auto& enclosure : context.enclosures) {
            if (enclosure == nullptr || enclosure->bwSession == nullptr) {
                continue;
            }
            for (const auto& bay : enclosure->bays) {
                if (bay != nullptr && isEnetModuleType(bay->moduleType) &&
                    bay->presence == presencePresent && bay->powerState == powerOn) {
                    bay->okToUpgrade = 1;
                    ids.push_back(makeModuleId(enclosure->serialNumber, bay->bayNumber));
                }
            }
        }
        return ids;
    }

    // The module threads of the run: each stages the package's version on
    // its simulated module, as apply.update does, and leaves its image
    // waiting for activation.
    // On the rollback road each module is also left in the slave role that
    // the real thread sets before its transfer, and that the domain's pair
    // keeps through the road's restarts.
    void plugStagingThreads(bool rollback, bool slave)
    {
        UpdateEngineHooks& hooks = updateEngineHooks();
        plugEnetUpdateSteps(hooks);
        hooks.zvenetUpdateFwThread = [this, rollback, slave](ModuleUpdateContext& module,
                                                             const platform::WorkerThread&) {
            const std::string id = makeModuleId(module.enclosure->serialNumber, module.bayNumber);
            setState(modulePointer(id) + "/cli/stagedVersion", kNewVersion);
            setState(modulePointer(id) + "/cli/stagedBuild", kNewBuild);
            if (rollback && slave) {
                setState(modulePointer(id) + "/cli/configZvmMode", "slave");
                setState(modulePointer(id) + "/cli/zvmMode", "slave");
            }
            BayInfo_t& bay =
                *module.enclosure->bays[static_cast<std::size_t>(module.bayNumber - 1)];
            // The marker the real thread leaves after its apply, which only
            // a restart taken clears.
            if (markUpdated_) {
                EXPECT_EQ(writeUpdateMarker(bay, "updated"), 0) << id;
            }
            (void)updateBay(*module.enclosure, [&bay] {
                bay.imageApplied = true;
                bay.update_result = 0;
                bay.updateState = UPDATE_STATE_ACTIVATING;
            });
            storeThreadResult(module, 0);
        };
        hooks.deleteFcImagesFromEnetModules = [](UpdateMonitorContext&) { return 0; };
        hooks.disableEnetFtpServices = [](UpdateMonitorContext&) { return 0; };
        const auto record = [this](UpdateMonitorContext&) {
            fcActivated_ = true;
            return 0;
        };
        hooks.fcOrders = {record, record, record, record};
    }

    // The staging threads leave the update marker on their module.
    bool markUpdated_ = false;
    std::unique_ptr<FasterPauses> faster_;
    std::unique_ptr<platform::ScopedClock> fasterInstalled_;
    // The archives planted, by module id and path: their bytes.
    std::map<std::string, std::string> planted_;
    Pair plantedPair_;
    std::vector<FarmEntry> modules_;
    std::thread watcher_;
    std::atomic<bool> runOver_{false};
    std::atomic<bool> fcActivated_{false};
};

// The steps in the journal are the case's, step by step.
void expectSteps(const std::vector<FarmCommand>& journalled,
                 const std::vector<std::vector<std::string>>& expected)
{
    std::vector<std::string> seen;
    for (const FarmCommand& step : journalled) {
        seen.push_back(step.id);
    }
    std::size_t at = 0;
    for (const std::vector<std::string>& step : expected) {
        ASSERT_LE(at + step.size(), seen.size()) << nlohmann::json(seen).dump();
        std::multiset<std::string> got(seen.begin() + static_cast<std::ptrdiff_t>(at),
                                       seen.begin() +
                                           static_cast<std::ptrdiff_t>(at + step.size()));
        EXPECT_EQ(got, std::multiset<std::string>(step.begin(), step.end()))
            << "step " << at << " of " << nlohmann::json(seen).dump();
        at += step.size();
    }
    EXPECT_EQ(at, seen.size()) << "more steps than expected: " << nlohmann::json(seen).dump();
}

// The first command on `id` after `seq`, or 0.
long long firstCommandAfter(const std::vector<FarmCommand>& commands, const std::string& id,
                            long long seq)
{
    for (const FarmCommand& command : commands) {
        if (command.id == id && command.seq > seq) {
            return command.seq;
        }
    }
    return 0;
}

void expectPace(const std::vector<FarmCommand>& commands, const std::vector<FarmCommand>& steps,
                Pace pace)
{
    std::vector<FarmCommand> restarts;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(restarts),
                 [](const FarmCommand& step) { return step.id.rfind("failover ", 0) != 0; });
    if (pace == Pace::oneAfterAnother) {
        for (std::size_t i = 0; i + 1 < restarts.size(); ++i) {
            const long long back = firstCommandAfter(commands, restarts[i].id, restarts[i].seq);
            EXPECT_NE(back, 0) << restarts[i].id << " was never read back";
            EXPECT_LT(back, restarts[i + 1].seq)
                << restarts[i + 1].id << " restarted before " << restarts[i].id << " was back";
        }
    } else if (pace == Pace::allTogether) {
        long long lastRestart = 0;
        for (const FarmCommand& restart : restarts) {
            lastRestart = std::max(lastRestart, restart.seq);
        }
        for (const FarmCommand& restart : restarts) {
            const long long back = firstCommandAfter(commands, restart.id, restart.seq);
            EXPECT_GT(back, lastRestart) << restart.id << " was read back before the last restart";
        }
    }
}

TEST_P(EnetOrdersLab, Run)
{
    const OrderCase& c = GetParam();
    plantBefore(c.fault);
    if (c.higherPrimaryOnPackage) {
        const nlohmann::json domain = farmState()["domain"];
        setState("/domain/primary", domain["backup"]);
        setState("/domain/backup", domain["primary"]);
        setState(modulePointer("SIM10ENC:2") + "/firmwareVersion", kNewVersion);
        setState(modulePointer("SIM10ENC:2") + "/cli/build", kNewBuild);
    }
    TavuOperations operations;
    operations.adoptContext(prepareContext(c.rollback));
    TavuContext& context = *operations.context();
    plantArchives(c.archives);
    std::vector<std::string> ids = selectModules(context);
    if (c.higherPrimaryOnPackage) {
        ids = {"SIM10ENC:1"};
    }
    context.selectedModuleIds = ids;
    markUpdated_ = c.fault == Fault::lowestRestartNotDone;
    plugStagingThreads(c.rollback, !c.higherPrimaryOnPackage);
    if (c.ftpOnPrimary) {
        context.ftpOnPrimaryNeeded = true;
        updateEngineHooks().disableEnetFtpServices = disableEnetFtpServices;
    }
    UpdateOptions options;
    options.enetOrderOption = c.enetOrderOption;
    if (c.repaired) {
        context.networkFixMode = 1;
        options.backupPassword.assign("Backup-Pw1");
    }
    const std::size_t journalStart = journalMark();

    ASSERT_EQ(startModuleUpdates(ids, &context, options), 0);
    for (int poll = 0; poll < 6000 && !context.updateFinished.load(); ++poll) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(context.updateFinished.load()) << log();
    (void)context.monitorContext->threadHandle.join();
    runOver_ = true;

    const std::vector<FarmCommand> commands = farmCommands(modules_);
    const std::vector<FarmCommand> steps = domainSteps(commands);
    expectSteps(steps, c.steps);
    expectPace(commands, steps, c.pace);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const BayInfo_t* bay = findBayByModuleId(id, context.enclosures);
        ASSERT_NE(bay, nullptr);
        EXPECT_EQ(bay->updateThreadStatus.load() == 0, c.activated.count(id) != 0)
            << "result " << bay->updateThreadStatus.load();
        const nlohmann::json module =
            farmState()["enclosures"][farmModule(id).enclosure]["modules"][farmModule(id).bay];
        EXPECT_EQ(module.value("firmwareVersion", "") == kNewVersion,
                  c.onNewFirmware.count(id) != 0);
    }
    EXPECT_EQ(fcActivated_.load(), c.fcActivated);
    EXPECT_EQ(logged(kRunSucceeded), c.succeeded);
    const std::string text = log();
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
        const std::size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "not logged in order: " << line << "\n" << text;
        at = found == std::string::npos ? at : found + line.size();
    }
    for (const std::string& line : c.absent) {
        EXPECT_EQ(text.find(line), std::string::npos) << line;
    }
    expectArchives(c.archives);
    if (c.repaired) {
        // Saved once, and encrypted with the run's password.
        EXPECT_EQ(savedBackups().size(), 1U);
        bool encrypted = false;
        const std::vector<nlohmann::json> events = journal();
        for (std::size_t i = journalStart; i < events.size(); ++i) {
            if (events[i].value("operation", "") == "save_zv_config.cgi" &&
                events[i].contains("parts")) {
                const auto parts = events[i]["parts"].get<std::vector<std::string>>();
                encrypted = std::find(parts.begin(), parts.end(), "cryptKeyBackup") != parts.end();
            }
        }
        EXPECT_TRUE(encrypted);
    } else {
        EXPECT_TRUE(savedBackups().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, EnetOrdersLab, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OrderCase>& each) {
                             return std::string(each.param.name);
                         });

} // namespace
} // namespace tavu::test::enet_orders
