// What the Ethernet update engine's lab tests share: the enclosure of
// "enclosure8-domain" as the engine sees it once a run has started (bays 1
// and 2 the domain-manager pair, 5 and 6 more Ethernet modules, 3 and 4
// ZV-FC2, 7 ZV-FC, 8 ZV-FC3), built from the scenario without a Bayward
// round, the farm's command journal of each module, and the library log.
#pragma once

#include "../../moduleaccess/FarmControl.h"
#include "../enclosure/EnclosureLab.h"
#include "ModuleModels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tavu::test {

inline constexpr const char* kSerial = "SIM10ENC";

// Address of the scenario's module in `bay` (1 to 8).
inline std::string moduleAddress(int bay)
{
    return "127.0.10." + std::to_string(10 + bay);
}

// The scenario's command-line state of the module in `bay`.
inline nlohmann::json moduleCli(int bay)
{
    return farmState()["enclosures"][0]["modules"][bay - 1]["cli"];
}

// The command lines the module in `bay` ran so far, in order.
inline std::vector<std::string> commands(int bay)
{
    std::vector<std::string> lines;
    for (const auto& event : farmSshEvents(moduleAddress(bay), {{"event", "command"}})) {
        lines.push_back(event.value("command", ""));
    }
    return lines;
}
// Those that came after the first `mark` ones.
inline std::vector<std::string> commandsSince(int bay, std::size_t mark)
{
    std::vector<std::string> lines = commands(bay);
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines.size())));
    return lines;
}
inline bool ranCommandContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(), [&part](const std::string& line) {
        return line.find(part) != std::string::npos;
    });
}

// A file or directory in the tree of the module in `bay`.
inline std::string treePath(int bay, const std::string& remotePath)
{
    return farmTreeFile(moduleAddress(bay), remotePath);
}
inline void plantFile(int bay, const std::string& remotePath, const std::string& text = "x")
{
    const std::filesystem::path path = treePath(bay, remotePath);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
inline bool existsOnModule(int bay, const std::string& remotePath)
{
    return std::filesystem::exists(treePath(bay, remotePath));
}

// The next command line on the module in `bay` that contains `match`
// ends with `status`.
inline void plantExit(int bay, const std::string& match, int status)
{
    plantReply(moduleAddress(bay), match, "", status);
}
inline void refuseLogin(int bay)
{
    control({{"command", "moduleFault"},
             {"kind", "refuseLogin"},
             {"address", moduleAddress(bay)},
             {"count", 1}});
}

// After a restart: true once the module in `bay` answers again (bounded).
// The simulated module goes away a moment after it accepted the restart, so
// a module with an image staged is back only once it runs that image: seen
// present before it went away, it would still show the old version.
inline bool waitUntilBack(int bay)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const nlohmann::json cli = moduleCli(bay);
        if (!cli.value("away", false) && cli.value("stagedVersion", "").empty()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class EnetLabTest : public EnclosureLabTest {
protected:
    void SetUp() override
    {
        EnclosureLabTest::SetUp();
        // A restart keeps a module away for one scaled second.
        setState("/moduleTimes/restartAwayMs", 20000);
        enclosure_ = makeEnclosure();
        enclosures_ = {enclosure_.get()};
    }

    // The enclosure record a run works on: primary, in a domain, every
    // module present, powered and reachable, the domain manager in bay 1 and
    // its backup in bay 2.
    static std::unique_ptr<EnclosureInfo_t> makeEnclosure()
    {
        auto enclosure = std::make_unique<EnclosureInfo_t>();
        enclosure->serialNumber = kSerial;
        enclosure->primary = true;
        enclosure->bayCount = 8;
        enclosure->zvMode = 1;
        enclosure->primaryModuleIndex = 0;
        enclosure->backupModuleIndex = 1;
        const nlohmann::json modules = farmState()["enclosures"][0]["modules"];
        for (const auto& module : modules) {
            const int bayNumber = module["bay"].get<int>();
            auto bay = std::make_unique<BayInfo_t>();
            bay->bayNumber = bayNumber;
            bay->moduleType = lookupModuleType(module.value("partNumber", ""));
            bay->partNumber = module.value("partNumber", "");
            bay->moduleAddress = module.value("address", "");
            bay->modulePassword.assign(module.value("password", "").c_str());
            bay->firmwareRevision = module.value("firmwareVersion", "");
            bay->presence = 3;
            bay->operationalStatus = 2;
            bay->powerState = 2;
            bay->moduleInfoAvailable = 1;
            enclosure->bays[static_cast<std::size_t>(bayNumber - 1)] = std::move(bay);
        }
        enclosure->bays[0]->zvmMode = ZVM_MODE_PRIMARY;
        enclosure->bays[1]->zvmMode = ZVM_MODE_BACKUP;
        return enclosure;
    }

    BayInfo_t& bay(int number) { return *enclosure_->bays[static_cast<std::size_t>(number - 1)]; }

    std::unique_ptr<EnclosureInfo_t> enclosure_;
    std::vector<EnclosureInfo_t*> enclosures_;
};

} // namespace tavu::test
