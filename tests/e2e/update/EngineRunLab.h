// Whole update runs of the engine against the simulated domain of
// "enclosure8-domain": a package newer than every module, the context as the
// front end leaves it once signed in, the real Ethernet side plugged in, and
// the front end's status poll.
#pragma once

#include "../enclosure/UpdateRunLab.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/EnclosureLookup.h"
#include "EnetHooks.h"
#include "EnetLab.h"
#include "EnetServices.h"
#include "Operations/TavuOperations.h"
#include "Operations/UpdateStart.h"
#include "Update/EngineHooks.h"
#include "Update/UpdateRunStart.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavu::test {

inline constexpr const char* kPackageVersion = "9.90";
inline constexpr const char* kPackageBuild = "2026-03-01";

class EngineRunLab : public UpdateRunLab {
protected:
    void SetUp() override
    {
        UpdateRunLab::SetUp();
        setState("/moduleTimes/restartAwayMs", 20000);
    }

    // A package with an image of a newer version for every kind of module
    // the enclosure holds, its Ethernet images and descriptor in the work
    // directory as the package's extraction leaves them.
    static void givePackage(TavuContext& context)
    {
        context.package = std::make_unique<FirmwarePackageInfo>();
        std::string descriptor = "<PackageDesc><Images>";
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
                image->version = kPackageVersion;
                image->build = kPackageBuild;
                image->imageLocation = "image-" + std::to_string(bay->moduleType) + ".img";
                std::ofstream(image->imageLocation) << "image of type " << bay->moduleType;
                const char* const typeNames[] = {"ZV-ENET",   "ZV-FC",        "ZV-FC2",
                                                 "ZV-FC3",    "ZV-ENETFCOE",  "ZV-RACK",
                                                 "ZV-G2ENET", "ZV-G2ENETFCOE"};
                descriptor += std::string("<Image><ImageType>") + typeNames[bay->moduleType] +
                              "</ImageType><ImageLocation>" + image->imageLocation +
                              "</ImageLocation><Version><VersionID>" + kPackageVersion +
                              "</VersionID><BuildID>" + kPackageBuild +
                              "</BuildID></Version></Image>";
            }
            image->partNumbers.push_back(bay->partNumber);
        }
        std::ofstream("PackageDesc.xml") << descriptor << "</Images></PackageDesc>";
        context.packageLoaded = true;
        context.packageSignatureValid = true;
    }

    // The library signed in to the lab's domain, with the package, and the
    // domain manager's bay pair known, as the update information leaves it.
    void openLibrary()
    {
        operations_.adoptContext(makeContext());
        TavuContext& opened = *operations_.context();
        givePackage(opened);
        signIn(opened);
        std::string managerAddress;
        ASSERT_EQ(getPrimaryZvmAddress(*opened.enclosures[0], managerAddress), 0);
    }
    [[nodiscard]] TavuContext& runContext() { return *operations_.context(); }
    [[nodiscard]] BayInfo_t& runBay(int number)
    {
        return *runContext().enclosures[0]->bays[static_cast<std::size_t>(number - 1)];
    }

    static std::vector<std::string> moduleIds(const std::vector<int>& bays)
    {
        std::vector<std::string> ids;
        for (const int number : bays) {
            ids.push_back(makeModuleId(kSerial, number));
        }
        return ids;
    }

    // An activation driver's stand-in: restarts each Ethernet module whose
    // image waits and stores what its activation thread would.
    static int restartWaitingEnetModules(UpdateMonitorContext& monitor)
    {
        EnclosureInfo_t& enclosure = *monitor.enclosures[0];
        for (auto& each : enclosure.bays) {
            if (each == nullptr || !isEnetModuleType(each->moduleType) || !each->imageApplied) {
                continue;
            }
            if (rebootEnetModule(enclosure, *each) != 0) {
                return 1;
            }
            const auto hold = writeBays(enclosure);
            each->updateContext->result = 0;
        }
        return 0;
    }

    TavuOperations operations_;
};

} // namespace tavu::test
