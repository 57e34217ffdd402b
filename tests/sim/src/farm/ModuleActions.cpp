// The commands of the module command line that change the module: property
// sets, role changes and the forced failover, apply.update, restart_system
// and the FTP service.
#include "ModuleCli.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tavu::sim {
namespace {

constexpr int kBadUsage = 1;
constexpr int kNoImage = 2;
constexpr int kNoDescriptor = 3;
constexpr int kRefused = 4;
constexpr int kProgressSteps = 10;

bool sameModule(const ModuleRef& a, const ModuleRef& b)
{
    return a.enclosure == b.enclosure && a.bay == b.bay;
}

Module* moduleAt(Scenario& scenario, const ModuleRef& ref)
{
    auto& modules = scenario.enclosures.at(static_cast<std::size_t>(ref.enclosure)).modules;
    const auto found = modules.find(ref.bay);
    return found != modules.end() ? &found->second : nullptr;
}

bool readInteger(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, out);
    return parsed.ec == std::errc() && parsed.ptr == end;
}

// The text of the first <name>...</name> inside `xml`, or empty.
std::string element(const std::string& xml, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = xml.find("</" + name + ">", start);
    return end == std::string::npos ? std::string()
                                     : xml.substr(start + open.size(), end - start - open.size());
}

// Version and build of the image for `moduleType` in a package descriptor,
// read by plain text search: the simulator keeps no part of the program.
bool descriptorVersion(const std::string& xml, const std::string& moduleType,
                       std::string& version, std::string& build)
{
    std::size_t from = 0;
    for (;;) {
        const std::size_t start = xml.find("<Image>", from);
        if (start == std::string::npos) {
            return false;
        }
        const std::size_t end = xml.find("</Image>", start);
        const std::string image = xml.substr(start, end == std::string::npos ? end : end - start);
        if (element(image, "ImageType") == moduleType) {
            version = element(image, "VersionID");
            build = element(image, "BuildID");
            return !version.empty();
        }
        from = start + 1;
    }
}

// Runs `action` on the module at `address` under the state lock.
template <typename Action>
CliReply onModule(SimState& state, const std::string& address, Action action)
{
    const std::lock_guard<std::mutex> hold(state.mutex);
    int enclosure = 0;
    int bay = 0;
    Module* module = findModule(state.scenario, address, enclosure, bay);
    if (module == nullptr) {
        return {"Error: no such module\n", kBadUsage};
    }
    return action(*module);
}

} // namespace

Module* findModule(Scenario& scenario, const std::string& address, int& enclosure, int& bay)
{
    for (std::size_t e = 0; e < scenario.enclosures.size(); ++e) {
        for (auto& [number, module] : scenario.enclosures[e].modules) {
            if (!address.empty() && module.address == address) {
                enclosure = static_cast<int>(e);
                bay = number;
                return &module;
            }
        }
    }
    return nullptr;
}

std::string effectiveZvmMode(const Scenario& scenario, int enclosure, int bay)
{
    const Module& module = scenario.enclosures.at(static_cast<std::size_t>(enclosure)).modules.at(bay);
    if (module.cli.zvmMode == "slave") {
        return "slave"; // a role given up by a set to slave
    }
    if (scenario.domain) {
        const auto is = [enclosure, bay](const ModuleRef& ref) {
            return ref.enclosure == enclosure && ref.bay == bay;
        };
        if (is(scenario.domain->primary)) {
            return "primary";
        }
        if (scenario.domain->backup && is(*scenario.domain->backup)) {
            return "backup";
        }
    }
    if (!module.cli.zvmMode.empty()) {
        return module.cli.zvmMode;
    }
    return scenario.enclosures[static_cast<std::size_t>(enclosure)].zvm.isZvmMode ? "slave"
                                                                                 : "unintegrated";
}

CliReply ModuleCli::set(const std::string& address, const std::string& target,
                        const std::string& value)
{
    if (target == "/vwc config_zvm_mode") {
        return setRole(address, value);
    }
    if (target == "/vwc zvm_failover_force") {
        return failover(address, value);
    }
    return onModule(state_, address, [&target, &value](Module& module) -> CliReply {
        int number = 0;
        if (target == "version_info update_state") {
            module.cli.updateState = value;
        } else if (target == "version_info update_progress" && readInteger(value, number)) {
            module.cli.updateProgress = number;
        } else if (target == "/vwc model_generation" && readInteger(value, number)) {
            module.cli.modelGeneration = number;
        } else if (target.starts_with("/ports/port") && target.ends_with(" config_op_mode") &&
                   (value == "disabled" || value == "enabled") &&
                   readInteger(target.substr(11, target.size() - 11 - 15), number) &&
                   number >= 1 && number <= kModulePorts) {
            auto& ports = module.cli.disabledPorts;
            std::erase(ports, number);
            if (value == "disabled") {
                ports.insert(std::upper_bound(ports.begin(), ports.end(), number), number);
            }
        } else {
            return {"Error: invalid value \"" + value + "\" for " + target + "\n", kBadUsage};
        }
        return {};
    });
}

CliReply ModuleCli::setRole(const std::string& address, const std::string& value)
{
    if (value != "auto" && value != "slave") {
        return {"Error: config_zvm_mode must be auto or slave\n", kBadUsage};
    }
    int delayMs = 0;
    const CliReply reply = onModule(state_, address, [this, &value, &delayMs](Module& module) {
        module.cli.configZvmMode = value;
        delayMs = state_.scenario.moduleTimes.roleChangeMs;
        return CliReply{};
    });
    if (reply.exitStatus != 0) {
        return reply;
    }
    // The configured role shows at once; the role itself follows later.
    scheduler_.after(delayMs, [this, address, value] {
        bool moved = false;
        bool keptOut = false; // a "staysSlave" fault kept it from the primary role
        {
            const std::lock_guard<std::mutex> hold(state_.mutex);
            int enclosure = 0;
            int bay = 0;
            if (Module* module = findModule(state_.scenario, address, enclosure, bay);
                module != nullptr && module->cli.configZvmMode == value) {
                module->cli.zvmMode = value == "slave" ? "slave" : "";
                moved = value == "auto" &&
                        takePrimaryFromSlavePartner(address, {enclosure, bay}, keptOut);
            }
        }
        if (moved) {
            state_.changed();
        }
        if (keptOut) {
            journal_.record({{"service", "ssh"}, {"address", address}, {"event", "staysSlave"}});
        }
    });
    return {};
}

// A module of the domain pair that takes automatic roles while the other one
// is configured slave becomes the primary: the domain manager moves to it,
// as at a failover. True when the roles swapped. Called under the state
// lock. A "staysSlave" fault keeps it the backup (`keptOut`).
bool ModuleCli::takePrimaryFromSlavePartner(const std::string& address, const ModuleRef& module,
                                            bool& keptOut)
{
    auto& domain = state_.scenario.domain;
    if (!domain || !domain->backup || !sameModule(*domain->backup, module)) {
        return false;
    }
    const Module* primary = moduleAt(state_.scenario, domain->primary);
    if (primary == nullptr || primary->cli.configZvmMode != "slave") {
        return false;
    }
    if (faults_.take(ModuleFaultKind::StaysSlave, address)) {
        keptOut = true;
        return false;
    }
    std::swap(domain->primary, *domain->backup);
    return true;
}

bool ModuleCli::handPrimaryToBackup(const ModuleRef& module)
{
    auto& domain = state_.scenario.domain;
    if (!domain || !domain->backup || !sameModule(domain->primary, module)) {
        return false;
    }
    const Module* backup = moduleAt(state_.scenario, *domain->backup);
    if (backup == nullptr || backup->cli.away || backup->cli.configZvmMode != "auto" ||
        backup->cli.zvmMode == "slave") {
        return false;
    }
    std::swap(domain->primary, *domain->backup);
    return true;
}

bool ModuleCli::takePrimaryBesideSlavePartner(const std::string& address,
                                              const ModuleRef& module, bool& keptOut)
{
    auto& domain = state_.scenario.domain;
    if (!domain || !domain->backup) {
        return false;
    }
    const bool isPrimary = sameModule(domain->primary, module);
    if (!isPrimary && !sameModule(*domain->backup, module)) {
        return false;
    }
    const Module* partner = moduleAt(state_.scenario, isPrimary ? *domain->backup : domain->primary);
    Module* self = moduleAt(state_.scenario, module);
    if (partner == nullptr || self == nullptr || partner->cli.zvmMode != "slave") {
        return false;
    }
    if (faults_.take(ModuleFaultKind::StaysSlave, address)) {
        keptOut = true;
        return false;
    }
    const bool wasSlave = self->cli.zvmMode == "slave";
    if (wasSlave) {
        self->cli.zvmMode.clear();
    }
    if (!isPrimary) {
        std::swap(domain->primary, *domain->backup);
    }
    return wasSlave || !isPrimary;
}

CliReply ModuleCli::failover(const std::string& address, const std::string& value)
{
    if (value != "yes") {
        return {"Error: zvm_failover_force takes yes\n", kBadUsage};
    }
    int delayMs = 0;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        const Module* module = findModule(state_.scenario, address, enclosure, bay);
        const auto& domain = state_.scenario.domain;
        if (module == nullptr || !domain || domain->primary.enclosure != enclosure ||
            domain->primary.bay != bay || !domain->backup) {
            return {"Error: this module runs no domain manager with a backup\n", kRefused};
        }
        delayMs = state_.scenario.moduleTimes.failoverMs;
    }
    // The roles swap after the failover time, and the domain manager then
    // runs on the new primary only.
    scheduler_.after(delayMs, [this] {
        {
            const std::lock_guard<std::mutex> hold(state_.mutex);
            auto& domain = state_.scenario.domain;
            if (!domain || !domain->backup) {
                return;
            }
            std::swap(domain->primary, *domain->backup);
        }
        state_.changed();
    });
    return {};
}

CliReply ModuleCli::ftpctl(const std::string& address, const std::string& arguments)
{
    return onModule(state_, address, [&arguments](Module& module) -> CliReply {
        if (arguments == "-s") {
            return {"", module.cli.ftpStatus}; // the exit status is the answer
        }
        if (arguments == "-d" || arguments.starts_with("-e")) {
            module.cli.ftpStatus = arguments == "-d" ? 0 : 2;
            return {};
        }
        return {"usage: ftpctl -e [-t seconds] | -d | -s\n", kBadUsage};
    });
}

CliReply ModuleCli::applyUpdate(const std::string& address, const std::string& image)
{
    const std::string root = host_.rootOf(address);
    struct stat info{};
    if (image.empty() || image.find('/') != std::string::npos ||
        ::stat((root + "/tmp/update.firmware/" + image).c_str(), &info) != 0) {
        return {"apply.update: no image /tmp/update.firmware/" + image + "\n", kNoImage};
    }
    std::ifstream file(root + "/tmp/queued.firmware/PackageDesc.xml");
    std::stringstream xml;
    xml << file.rdbuf();
    std::string version;
    std::string build;
    int delayMs = 0;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr || !descriptorVersion(xml.str(), module->moduleType, version, build)) {
            return {"apply.update: /tmp/queued.firmware/PackageDesc.xml names no image for this "
                    "module\n",
                    kNoDescriptor};
        }
        module->cli.updateState = "updating";
        module->cli.updateProgress = 0;
        delayMs = state_.scenario.moduleTimes.applyUpdateMs;
    }
    for (int step = 1; step <= kProgressSteps; ++step) {
        if (!scheduler_.wait(delayMs / kProgressSteps)) {
            return {"apply.update: interrupted\n", kRefused};
        }
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr || module->cli.away) {
            return {"apply.update: interrupted\n", kRefused};
        }
        module->cli.updateProgress = step * (100 / kProgressSteps);
        if (step == kProgressSteps) {
            module->cli.updateState = "complete";
            module->cli.stagedVersion = version;
            module->cli.stagedBuild = build;
        }
    }
    return {"Firmware " + version + " staged; restart to activate\n", 0};
}

CliReply ModuleCli::restart(const std::string& address, const std::string& connection)
{
    const CliReply answer{"The system is going down for restart\n", 0};
    int graceMs = 0;
    bool moved = false;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr || module->cli.away) {
            return answer;
        }
        // Going down from the answer on, in one step of the state: whatever
        // reads the module or the domain after it finds it away and its
        // primary role handed over, never still up on the firmware it ran.
        module->cli.away = true;
        moved = handPrimaryToBackup({enclosure, bay});
        graceMs = state_.scenario.moduleTimes.restartGraceMs;
    }
    if (moved) {
        state_.changed();
    }
    // New connections are refused at once; the command's own connection
    // stays, so that the client still sees the command end.
    host_.goSilent(address, 0);
    // Taken at the restart it strikes, so a test sees it acted even when
    // the module also stays down.
    if (faults_.take(ModuleFaultKind::PreviousImage, address)) {
        dropStagedImage(address);
    }
    const bool staysDown = faults_.take(ModuleFaultKind::StayDown, address).has_value();
    long serial = 0;
    {
        const std::lock_guard<std::mutex> pending(restartsMutex_);
        serial = ++restartSerial_;
        restarts_[address] = {connection, serial, staysDown};
    }
    // It goes down when that connection ends (connectionEnded), a step of
    // the client's, however late any timer runs; this is only for a
    // client that keeps the connection open, or one not told apart (real
    // time: the client's, not the module's).
    scheduler_.after(graceMs, [this, address, serial] { takeRestart(address, serial); }, false);
    return answer;
}

void ModuleCli::connectionEnded(const std::string& address, const std::string& connection)
{
    long serial = 0;
    {
        const std::lock_guard<std::mutex> pending(restartsMutex_);
        const auto found = restarts_.find(address);
        if (found == restarts_.end() || connection.empty() ||
            found->second.connection != connection) {
            return;
        }
        serial = found->second.serial;
    }
    takeRestart(address, serial);
}

void ModuleCli::takeRestart(const std::string& address, long serial)
{
    bool staysDown = false;
    {
        const std::lock_guard<std::mutex> pending(restartsMutex_);
        const auto found = restarts_.find(address);
        if (found == restarts_.end() || found->second.serial != serial) {
            return; // gone down already, or brought back meanwhile
        }
        staysDown = found->second.staysDown;
        restarts_.erase(found);
    }
    int awayMs = 0;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        awayMs = state_.scenario.moduleTimes.restartAwayMs;
    }
    host_.setAway(address, true);
    if (!staysDown) {
        scheduler_.after(awayMs, [this, address] { comeBack(address); });
    } // else away until a test brings it back
}

// The staged image fails to boot: the module falls back to the image it ran,
// and the one that failed is left as the alternate image.
void ModuleCli::dropStagedImage(const std::string& address)
{
    std::string failed;
    std::string running;
    const CliReply found = onModule(state_, address, [&failed, &running](Module& module) {
        ModuleCliState& cli = module.cli;
        failed = cli.stagedVersion;
        running = module.firmwareVersion;
        if (!failed.empty()) {
            cli.altFirmwareVersion = cli.stagedVersion;
            cli.altBuild = cli.stagedBuild;
            cli.stagedVersion.clear();
            cli.stagedBuild.clear();
        }
        return CliReply{};
    });
    if (found.exitStatus != 0) {
        return;
    }
    journal_.record({{"service", "ssh"},
                     {"address", address},
                     {"event", "previousImage"},
                     {"failedVersion", failed},
                     {"version", running}});
}

// Back from a restart (or a hang) on the staged firmware; the old one
// becomes the alternate image.
void ModuleCli::comeBack(const std::string& address)
{
    {
        // Brought back before a restart answered went down: that restart
        // is over.
        const std::lock_guard<std::mutex> pending(restartsMutex_);
        restarts_.erase(address);
    }
    // A restart ends every TCP connection of the module. A restart cut them
    // as it began, but a hang kept its connections open (the hung command's
    // among them): cut them while the module still shows away, so that none
    // is answered by the module that came back, as a real one could not.
    host_.cutConnections(address);
    // Booted again: nothing of "/tmp" survives. Emptied while the module
    // still shows away, so that nothing written once it shows back is lost.
    emptyModuleTmp(host_.rootOf(address));
    bool moved = false;
    bool keptOut = false; // a "staysSlave" fault kept it from the primary role
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr) {
            return;
        }
        ModuleCliState& cli = module->cli;
        if (!cli.stagedVersion.empty()) {
            cli.altFirmwareVersion = module->firmwareVersion;
            cli.altBuild = cli.build;
            module->firmwareVersion = cli.stagedVersion;
            cli.build = cli.stagedBuild;
            cli.stagedVersion.clear();
            cli.stagedBuild.clear();
        }
        cli.updateState = "idle";
        cli.updateProgress = 0;
        cli.ftpStatus = 0;
        cli.disabledPorts.clear();
        moved = takePrimaryBesideSlavePartner(address, {enclosure, bay}, keptOut);
    }
    if (moved) {
        state_.changed();
    }
    if (keptOut) {
        journal_.record({{"service", "ssh"}, {"address", address}, {"event", "staysSlave"}});
    }
    host_.setAway(address, false);
    // Shown back only once it listens again: whoever waits for the state to
    // show it back may log in at once.
    (void)onModule(state_, address, [](Module& module) {
        module.cli.away = false;
        return CliReply{};
    });
}

void ModuleCli::journalTransfer(const nlohmann::json& request)
{
    const auto text = [&request](const char* key) {
        return request.contains(key) && request[key].is_string() ? request[key].get<std::string>()
                                                                 : std::string();
    };
    const std::string line = text("line");
    // "scp -t [-d] [--] PATH" with the path possibly in single quotes.
    const std::size_t last = line.find_last_of(' ');
    std::string path = last == std::string::npos ? "" : line.substr(last + 1);
    if (path.size() >= 2 && path.front() == '\'' && path.back() == '\'') {
        path = path.substr(1, path.size() - 2);
    }
    nlohmann::json event{{"service", "ssh"},  {"address", text("address")},
                         {"user", text("user")}, {"event", "scp"},
                         {"path", path},         {"exitStatus", request.value("exitStatus", -1)}};
    struct stat info{};
    const std::string onHost = host_.rootOf(text("address")) + path;
    if (!path.empty() && path.front() == '/' && ::stat(onHost.c_str(), &info) == 0 &&
        S_ISREG(info.st_mode)) {
        event["bytes"] = static_cast<long long>(info.st_size);
    }
    journal_.record(std::move(event));
}

} // namespace tavu::sim
