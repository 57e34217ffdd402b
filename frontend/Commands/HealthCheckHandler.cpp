/*
 * Prints the state of an enclosure's interconnect modules as property tables. execute() connects,
 * then gathers module health, the Bayward's endpoint data and the domain data before it prints a
 * table, so a failed health or domain query ends the run without a partial report. The Bayward
 * table comes first, the domain table follows if a domain is present, and printModule() adds one
 * table for each module that is not absent. The text functions turn library codes into words by
 * position, so the order of their lists is tied to the numeric codes.
 */
#include "Commands/HealthCheckHandler.h"

#include "CommandObject.h"
#include "Commands/UsageText.h"
#include "TableFormatter.h"
#include "ModuleModels.h"
#include "Operations/DomainInformation.h"

#include <vector>
#include "EnclosureRecords.h"

HealthCheckHandler::HealthCheckHandler()
{
    setName("healthcheck");
    setDescription("Check the configuration status of a target enclosure");
    addCommonOptions();
}

void HealthCheckHandler::printUsage()
{
    const std::string command = "tavu -a healthcheck -i ";
    console().print(
        "\n"
        " Usage:\n"
        " tavu -a healthcheck -i <IP> -u <USER> -p <PWD> [-zvu <ZVM USER> -zvp <ZVM PASS>]\n"
        " \n"
        "     IP   = IP Address of the active Bayward in enclosure\n"
        " \n"
        "     USER = Name of the Bayward user with Administrator\n"
        "            privileges to access all enclosure interconnect bays\n"
        " \n"
        "     PWD  = Password of the Bayward user\n"
        "            Use * to prompt for password\n"
        " \n" +
        usage::examples(
            {command + usage::kIpv4 + usage::kLogin, command + usage::kIpv6 + usage::kLogin}) +
        "\n");
}

namespace {


// A negative code or one past the end reads "Unknown" instead of indexing outside the list. With
// the two words of connectivityText(), 1 gives "Failed" and 2 gives "Unknown".
std::string textAt(const std::vector<const char*>& texts, int value)
{
    return value >= 0 && static_cast<std::size_t>(value) < texts.size() ? texts[value] : "Unknown";
}

// State 2 reads "On" and 3 reads "Off"; a word inserted in the middle would shift the meaning of
// the codes after it.
std::string powerText(int state)
{
    return textAt({"No Op", "Unknown", "On", "Off", "Staged Off", "Reboot"}, state);
}

// The list covers 0 to 20: status 2 reads "Ok", 6 reads "Error", and 21 falls through to
// "Unknown".
std::string healthText(int status)
{
    return textAt({"Unknown", "Other", "Ok", "Degraded", "Stressed", "Predictive Failure", "Error",
                   "Non-recoverable Error", "Starting", "Stopping", "Stopped", "In Service",
                   "No Contact", "Lost Communication", "Aborted", "Dormant",
                   "Supporting Entity In Error", "Completed", "Power Mode", "DTMF Reserved",
                   "Vender Reserved"},
                  status);
}

// printModule() compares the returned word with "Passed" to decide whether to show firmware and
// domain values, so a change of wording here changes that choice too.
std::string connectivityText(int result)
{
    return textAt({"Passed", "Failed"}, result);
}

// printModule() relies on the same numbers: roles 0 and 1, primary and backup, are the ones whose
// checkpoint state it shows.
std::string roleText(int role)
{
    return textAt({"Primary", "Backup", "Subordinate", "Unintegrated", "Auto"}, role);
}

// ZV-ENET, ZV-ENETFCOE, ZV-G2ENET and ZV-G2ENETFCOE carry a domain role.
bool hasDomainRole(int moduleType)
{
    return moduleType == MODULE_TYPE_ZV_ENET || moduleType == MODULE_TYPE_ZV_ENETFCOE ||
           moduleType == MODULE_TYPE_ZV_G2ENET || moduleType == MODULE_TYPE_ZV_G2ENETFCOE;
}

// The first match wins, so a generation mismatch hides a partner problem, and a partner problem
// hides "In Sync". A generationMatch of 0 with partnerState 2 therefore gives the adjacent-bay
// text, and a value other than 0 or 1 without a partner problem gives "Invalid".
std::string moduleConfigurationText(const ModuleInfo& module)
{
    if (module.generationMatch == 1) {
        return "Not In Sync";
    }
    if (module.partnerState == 2) {
        return "Module in the adjacent bay must be " + module.moduleName;
    }
    return module.generationMatch == 0 ? "In Sync" : "Invalid";
}

// Must stay in the order of the titles in moduleTable(): titles are added by position, while cells
// are set by these numbers.
enum Column : std::size_t {
    kPower,
    kHealth,
    kVlanId,
    kAddress,
    kConnectivity,
    kVersion,
    kMode,
    kDomainConfiguration,
    kModuleConfiguration,
};

// Adds the full set of titles even when printModule() will leave cells unset, which keeps the
// Column numbers valid for each module.
TableFormatter moduleTable(const ModuleInfo& module)
{
    TableFormatter table;
    table.setTitle("Bay " + std::to_string(module.bay) + " : " + module.moduleName);
    for (const char* title : {"Power", "Health", "VLAN ID", "IP Address", "IP Connectivity",
                              "Version", "Mode", "Domain Configuration", "Module Configuration"}) {
        table.addColumn(title, 0);
    }
    return table;
}

} // namespace

void HealthCheckHandler::warnVlanMismatch()
{
    console().print("WARNING: Interconnect Module VLAN ID is different from BW \nZevrin Manager "
                    "operation may be impacted");
    console().printEmptyLine();
}

// One module's table: filled as far as the module's state lets us see.
void HealthCheckHandler::printModule(const ModuleInfo& module, const DomainInfo& domain)
{
    TableFormatter table = moduleTable(module);
    table.setCell(0, kPower, powerText(module.powerState));
    // A module in another power state shows its power line and nothing else.
    if (module.powerState != powerOn) {
        console().printPropertyTable(table);
        return;
    }
    table.setCell(0, kHealth, healthText(module.operationalStatus));
    bool mismatch = false;
    // The ids are compared only while the Bayward has tagging enabled; otherwise no VLAN cell is
    // set and no warning can follow.
    if (domain.bwVlanEnabled) {
        table.setCell(0, kVlanId, std::to_string(module.vlanId));
        mismatch = module.vlanId != domain.bwVlanId;
    }
    // A module whose address the enclosure did not give shows that it is
    // not known, rather than leaving the line out.
    table.setCell(0, kAddress, module.moduleAddress.empty() ? "Unknown" : module.moduleAddress);
    const std::string connectivity = connectivityText(module.ipConnectivity);
    table.setCell(0, kConnectivity, connectivity);
    // Firmware, mode and domain values are shown only for a module that passed the connectivity
    // test.
    if (connectivity == "Passed") {
        table.setCell(0, kVersion,
                      module.currentFirmware.version + " " + module.currentFirmware.build);
        if (hasDomainRole(module.moduleType)) {
            table.setCell(0, kMode, roleText(module.zvmRole));
            if (domain.present) {
                if (module.zvmRole == 0 || module.zvmRole == 1) {
                    table.setCell(0, kDomainConfiguration,
                                  module.checkpointState == 0 ? "In Sync" : "Not In Sync");
                }
                table.setCell(0, kModuleConfiguration, moduleConfigurationText(module));
            }
        }
    }
    console().printPropertyTable(table);
    // Comes after the table, so the warning stands below the module it concerns.
    if (mismatch) {
        warnVlanMismatch();
    }
}

int HealthCheckHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    showProgress(2, 2, "Performing hardware discovery", "");
    HealthInfo modules;
    if (const int result = reportResult(iface().getHealthInfo(modules)); result != 0) {
        return result;
    }
    // An enclosure without modules ends here with 0, before the endpoint and domain queries are
    // made.
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    // This query may fail without ending the run: the report goes on with what the record holds,
    // and an empty version reads as major 0 below.
    RemoteEndpointInfo endpoint;
    (void)iface().getRemoteEndpointInfo(command.getOptionValue("i"), endpoint);
    DomainInfo domain;
    if (const int result = reportResult(getDomainInfo(domain, iface(), 0)); result != 0) {
        return result;
    }
    TableFormatter bayward;
    bayward.setTitle("Bayward Information");
    bayward.addColumn("Version", 0);
    bayward.addColumn("VLAN Tagging", 0);
    bayward.addColumn("VLAN ID", 0);
    bayward.setCell(0, 0, endpoint.version);
    // A Bayward from firmware 3 on tags its management network or not; an
    // empty version text reads as an older one.
    const char first = endpoint.version.empty() ? '0' : endpoint.version.front();
    // Takes the leading digit as the major version: "4.85" gives 4 and passes the test below,
    // while text that starts with another character gives 0 and leaves the VLAN cells unset.
    const int major = first >= '0' && first <= '9' ? first - '0' : 0;
    if (major >= 3) {
        bayward.setCell(0, 1, domain.bwVlanEnabled ? "Enabled" : "Disabled");
        if (domain.bwVlanEnabled) {
            bayward.setCell(0, 2, std::to_string(domain.bwVlanId));
        }
    }
    console().printPropertyTable(bayward);
    if (domain.present) {
        TableFormatter stacking;
        stacking.setTitle("Zevrin Domain Information");
        stacking.addColumn("Stacking Connection", 0);
        stacking.addColumn("Stacking Redundancy", 0);
        stacking.setCell(0, 0, domain.stackingConnected ? "OK" : "Failed");
        stacking.setCell(0, 1, domain.stackingRedundant ? "OK" : "No Redundancy");
        console().printPropertyTable(stacking);
    }
    for (const ModuleInfo& module : modules) {
        if (module.presence != presenceAbsent) {
            printModule(module, domain);
        }
    }
    return 0;
}
