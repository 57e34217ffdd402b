// An update run against the simulated domain, from its start to its summary:
// the checks, the locks, the domain's backup and support dump and the
// monitor's progress polls reach the real peers; the module threads and the
// activation are fakes that hold each phase until the front end's status
// query has seen it.
#include "UpdateRunLab.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Operations/TavuOperations.h"
#include "Operations/UpdateStart.h"
#include "ProcessServices.h"
#include "TavuInit.h"
#include "Update/EngineHooks.h"
#include "Update/ThreadStop.h"
#include "Update/UpdateRunStart.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace tavu::test {
namespace {

namespace fs = std::filesystem;

class UpdateRun : public UpdateRunLab {
protected:
    // A package with an image, of another version, for every kind of module
    // the enclosure holds, naming the modules' part numbers.
    static void givePackage(TavuContext& context)
    {
        context.package = std::make_unique<FirmwarePackageInfo>();
        for (const auto& bay : context.enclosures[0]->bays) {
            if (bay == nullptr) {
                continue;
            }
            PackageComponent* image = nullptr;
            for (PackageComponent& each : context.package->components) {
                image = each.moduleType == bay->moduleType ? &each : image;
            }
            if (image == nullptr) {
                context.package->components.emplace_back();
                image = &context.package->components.back();
                image->moduleType = bay->moduleType;
                image->version = "9.90";
                image->build = "1";
            }
            image->partNumbers.push_back(bay->partNumber);
        }
        context.packageLoaded = true;
        context.packageSignatureValid = true;
    }
};

TEST_F(UpdateRun, FromItsStartToItsSummary)
{
    TavuOperations operations;
    operations.adoptContext(makeContext());
    TavuContext& context = *operations.context();
    givePackage(context);
    signIn(context);
    // As the update information leaves it: the domain manager's bay pair.
    std::string managerAddress;
    ASSERT_EQ(getPrimaryZvmAddress(*context.enclosures[0], managerAddress), 0);
    std::vector<std::string> ids;
    const EnclosureInfo_t& enclosure = *context.enclosures[0];
    for (int number = 1; number <= enclosure.bayCount; ++number) {
        if (enclosure.bays[static_cast<std::size_t>(number - 1)] != nullptr) {
            ids.push_back(enclosure.serialNumber + ":" + std::to_string(number));
        }
    }
    context.selectedModuleIds = ids;

    // Each phase lasts until the status query has reported it.
    std::atomic<bool> updatingSeen{false};
    std::atomic<bool> activatingSeen{false};
    UpdateEngineHooks& hooks = updateEngineHooks();
    hooks.zvenetUpdateFwThread = [&updatingSeen](ModuleUpdateContext& module,
                                                 const platform::WorkerThread& self) {
        for (int i = 0; i < 2000 && !updatingSeen.load() && !self.stopRequested(); ++i) {
            platform::sleepMs(100);
        }
        BayInfo_t& bay = *module.enclosure->bays[static_cast<std::size_t>(module.bayNumber - 1)];
        (void)updateBay(*module.enclosure, [&bay] {
            bay.imageApplied = true;
            bay.update_result = 0;
        });
        storeThreadResult(module, 0);
    };
    hooks.zvfcUpdateFwThread = hooks.zvenetUpdateFwThread;
    hooks.controlEnetFtpService = [](BayInfo_t&, int, int& exitStatus) {
        exitStatus = 0;
        return 0;
    };
    hooks.deleteFcImagesFromEnetModules = [](UpdateMonitorContext&) { return 0; };
    hooks.disableEnetFtpServices = [](UpdateMonitorContext&) { return 0; };
    // Each driver activates the modules of its kind whose image waits.
    const auto activate = [](UpdateMonitorContext& monitor, bool (*kind)(int)) {
        for (EnclosureInfo_t* each : monitor.enclosures) {
            for (const auto& bay : each->bays) {
                if (bay != nullptr && kind(bay->moduleType) && bay->imageApplied) {
                    const auto hold = writeBays(*each);
                    bay->imageApplied = false;
                    bay->updateContext->result = 0;
                }
            }
        }
    };
    hooks.activateEnetModules = [&activatingSeen, activate](UpdateMonitorContext& monitor) {
        for (int i = 0; i < 2000 && !activatingSeen.load(); ++i) {
            platform::sleepMs(100);
        }
        activate(monitor, isEnetModuleType);
        return 0;
    };
    hooks.activateFcModules = [activate](UpdateMonitorContext& monitor) {
        activate(monitor, isFcModuleType);
        return 0;
    };

    // A domain in FIPS mode encrypts the backup and the support dump with the
    // operator's password (-cp); the run starts from a copy of the options
    // that the update action is about to let go.
    context.fipsMode = true;
    auto options = std::make_unique<UpdateOptions>();
    options->backupPassword.assign("Backup-Pw1");
    const std::size_t formMark = journalMark();
    ASSERT_EQ(tavuStartFwUpdate(&context, *options, "package.bin", ids), 0) << log();
    options.reset();
    std::map<std::string, std::vector<std::string>> formParts;
    const std::vector<nlohmann::json> events = journal();
    for (std::size_t i = formMark; i < events.size(); ++i) {
        if (events[i].contains("parts")) {
            formParts[events[i].value("operation", "")] =
                events[i]["parts"].get<std::vector<std::string>>();
        }
    }
    const auto carries = [&formParts](const std::string& form, const std::string& part) {
        const auto& parts = formParts[form];
        return std::find(parts.begin(), parts.end(), part) != parts.end();
    };
    EXPECT_TRUE(carries("save_zv_config.cgi", "cryptKeyBackup")) << log();
    EXPECT_TRUE(carries("dump_zv_info.cgi", "cryptKeyDebugDump")) << log();
    ASSERT_FALSE(context.startedModules.empty()) << log();
    EXPECT_TRUE(fs::exists(root_ / "work" / "lockfile.txt"));
    EXPECT_TRUE(mutexExists(kActiveBayward));
    // A second run against the same Bayward while this one runs.
    EXPECT_EQ(tavuStartFwUpdate(&context, UpdateOptions(), "package.bin", ids), 135);
    EXPECT_NE(log().find("Another firmware update operation is already running for this BW."),
              std::string::npos);

    // The front end's poll, every 5 seconds of (scaled) time.
    std::vector<int> phases;
    UpdateStatus status;
    for (int poll = 0; poll < 400; ++poll) {
        ASSERT_EQ(getUpdateStatus(operations, status), 0);
        if (phases.empty() || phases.back() != status.phase) {
            phases.push_back(status.phase);
        }
        updatingSeen = updatingSeen || status.phase == 2;
        activatingSeen = activatingSeen || status.phase == 3;
        if (context.updateFinished.load()) {
            break;
        }
        platform::sleepMs(5000);
    }
    ASSERT_TRUE(context.updateFinished.load()) << log();
    ASSERT_EQ(getUpdateStatus(operations, status), 0);
    if (phases.back() != status.phase) {
        phases.push_back(status.phase);
    }
    EXPECT_EQ(phases, (std::vector<int>{2, 3, 0})) << log();

    // What the run leaves behind: no lock file, no lock, the backup and the
    // support dump where the program was started, each module's outcome.
    EXPECT_FALSE(fs::exists(root_ / "work" / "lockfile.txt"));
    EXPECT_FALSE(mutexExists(kActiveBayward));
    // The offered names, completed by the time of day.
    const auto savedAs = [this](const std::string& prefix) {
        for (const auto& entry : fs::directory_iterator(root_ / "start")) {
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(savedAs("zvConfig-RUN.dat")) << log();
    EXPECT_TRUE(savedAs("zvSupport-RUN")) << log();
    EXPECT_NE(log().find("SUCCESS: All firmware update operations completed successfully"),
              std::string::npos);
    EXPECT_NE(log().find("Bay Progress: "), std::string::npos);
    const std::set<std::string> started(context.startedModules.begin(),
                                        context.startedModules.end());
    for (const ModuleInfo& module : status.modules) {
        SCOPED_TRACE(module.moduleId);
        if (started.count(module.moduleId) != 0) {
            EXPECT_EQ(module.statusText, "Success");
        }
    }
    (void)context.monitorContext->threadHandle.join();
}

} // namespace
} // namespace tavu::test
