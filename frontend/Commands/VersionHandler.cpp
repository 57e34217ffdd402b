#include "Commands/VersionHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "TableFormatter.h"
#include "TavuLog.h"

#include <utility>

#include <vector>
#include "EnclosureRecords.h"

VersionHandler::VersionHandler()
{
    setName("version");
    setDescription("Display list of current module firmware versions on target configuration");
    addCommonOptions();
}

void VersionHandler::printUsage()
{
    const std::string command = "tavu -a version -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a version -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        "\n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        "\n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        "\n"
        "     PWD  = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        "\n"
        " ZVM USER = Name of Zevrin Manager user with Domain privileges\n"
        "            Required if Enclosure is in a Zevrin Manager Domain\n"
        "            N/A if Enclosure is not in a Zevrin Manager Domain\n"
        "\n"
        " ZVM PASS = Password for Zevrin Manager user\n"
        "\n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

namespace {

constexpr int kStatusOk = 2;

// The module and version cells of one bay: why no version can be shown, or
// the module's name and the firmware it runs.
std::pair<std::string, std::string> versionCells(const ModuleInfo& module)
{
    if (module.presence == presenceAbsent) {
        return {"Module not present", "Not available"};
    }
    if (module.powerState != powerOn) {
        return {"Module not powered on", "Not available"};
    }
    if (module.operationalStatus != kStatusOk) {
        return {"Module not operational", "Not available"};
    }
    return {module.moduleName,
            module.currentFirmware.version + " " + module.currentFirmware.build};
}

} // namespace

int VersionHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    showProgress(2, 2, "Performing hardware discovery", "");
    std::vector<ModuleInfo> modules;
    if (const int result = reportResult(iface().getModuleList(modules)); result != 0) {
        return result;
    }
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    const int kind = modules.front().chassisKind;
    if (kind != 0 && kind != 1) {
        TAVU_LOG("Error: Unknown Chassis type to display Module Type");
        return 0;
    }
    TableFormatter table;
    table.addColumn(enclosureKindTitle(kind), 10);
    table.addColumn(kind == 1 ? "Module ID" : "Bay", kind == 1 ? 6 : 3);
    table.addColumn("Module", 25);
    table.addColumn("Version", 30);
    for (std::size_t row = 0; row < modules.size(); ++row) {
        const ModuleInfo& module = modules[row];
        const auto [name, version] = versionCells(module);
        table.setCell(row, 0, module.enclosureSerial);
        table.setCell(row, 1, std::to_string(module.bay));
        table.setCell(row, 2, name);
        table.setCell(row, 3, version);
    }
    console().printTable(table);
    return 0;
}
