// The update action's run up to the engine's start: the same library steps
// as the report, the selection shown to the operator, and the confirmation.
#include "CommandObject.h"
#include "Commands/UpdateHandler.h"
#include "EnclosureRecords.h"
#include "ModuleTables.h"
#include "Operations/DomainInformation.h"
#include "Operations/HealthStatus.h"
#include "Operations/ModuleUpdateInfo.h"
#include "Operations/UpdateStart.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TableFormatter.h"
#include "TavuErrors.h"
#include "TavuLog.h"

namespace {

// Reported for a package whose signature is not valid. The update stops there, while the
// packageinfo action still describes such a package.
constexpr int signatureFailed = 157;
// The result of checkBlockingModules() when a module has blocking level 1; it ends the run before
// the operator is asked.
constexpr int blockingUpdate = 210;

// Turns a module's update decision into a yes or no. Updates and downgrades need no flag, a module
// with no update due needs forceSameVersion, and one that is not operational needs forceHealth.
// Other decisions, such as a module that is not in the package, cannot be forced.
bool isSelectedForUpdate(const ModuleInfo& module, int forceFlags)
{
    switch (module.updateDecision) {
    case UPDATE_DECISION_UPDATE:
    case UPDATE_DECISION_DOWNGRADE:
        return true;
    case UPDATE_DECISION_NO_UPDATE:
        return (forceFlags & forceSameVersion) != 0;
    case UPDATE_DECISION_NOT_OPERATIONAL:
        return (forceFlags & forceHealth) != 0;
    default:
        return false;
    }
}

// -s and -e as unsigned numbers; absent or 0 gives the default.
int portOption(const CommandObject& command, const char* name, int defaultPort)
{
    const unsigned long port =
        command.hasOption(name) ? toUnsigned(command.getOptionValue(name)) : 0;
    return port == 0 ? defaultPort : static_cast<int>(port);
}

// An absent option and an explicit 0 give the same value, so later code cannot tell them apart.
int minutesOption(const CommandObject& command, const char* name)
{
    return command.hasOption(name) ? static_cast<int>(toUnsigned(command.getOptionValue(name))) : 0;
}

// Joins the comma-separated words of "f" into one bit mask, so their order and repetition make no
// difference. nextToken() marks the end with an empty string. Without the option the result is 0
// and nothing is forced.
int forceFlagsOf(const CommandObject& command)
{
    int flags = 0;
    if (command.hasOption("f")) {
        StringTokenizer words(",", command.getOptionValue("f"));
        for (std::string word = words.nextToken(); !word.empty(); word = words.nextToken()) {
            flags |= UpdateHandler::parseForceOptions(word);
        }
    }
    return flags;
}

} // namespace

using namespace moduletables;

// Goes from cheap to costly: the port options are checked first, then the enclosure is connected
// and queried, and only then is the package resolved. A bad port range or a failed login therefore
// costs no download.
int UpdateHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    beginUpdateAction(iface());
    UpdateOptions options;
    options.ftpPortFirst = portOption(command, "s", 1024);
    options.ftpPortLast = portOption(command, "e", 65535);
    options.enetWaitMinutes = minutesOption(command, "we");
    options.fcWaitMinutes = minutesOption(command, "wf");
    (void)parseActivationOrder(options.enetOrderOption, command, "oe");
    (void)parseActivationOrder(options.fcOrderOption, command, "of");
    options.forceFlags = forceFlagsOf(command);
    command.getSecretValue("cp", options.backupPassword);
    // Tested after the defaults are in place, so a lone -e 1000 fails against the default start of
    // 1024. A range of one port, such as 5000 to 5000, is rejected too.
    if (options.ftpPortLast <= options.ftpPortFirst) {
        // An option the operator gave that cannot be used: a command-line
        // error, as for any other option value that is not valid.
        console().printError("Invalid ZV-FC Port Numbers.");
        return CommandObject::kSyntaxError;
    }
    showProgress(1, 2, "Initializing, please wait...", "");
    if (const int result = reportResult(connectTarget(command)); result != 0) {
        return result;
    }
    std::vector<ModuleInfo> modules;
    if (const int result = reportResult(iface().getModuleList(modules)); result != 0) {
        return result;
    }
    DomainInfo domain;
    // A failing domain query ends the run here, before a package is fetched.
    if (const int result = reportResult(getDomainInfo(domain, iface(), 0)); result != 0) {
        return result;
    }
    const std::string location = command.getOptionValue("l");
    // The update treats an empty location as a syntax error, where the report action returns 0.
    if (location.empty()) {
        return CommandObject::kSyntaxError;
    }
    int failure = 0;
    // Removes a downloaded package on every return from here on.
    DownloadedPackage package(resolvePackagePath(location, failure));
    if (package.path.empty()) {
        return failure;
    }
    // What needs the package file happens inside this call, while the local object still owns it.
    return prepareAndConfirm(command, package.path, modules, options);
}

// Compares the value with four names, ignoring case, and stores the position of the match:
// "serial" gives 2. The names must therefore keep their order. The index is written only on a
// match, so the caller's default stays in force when the option is absent or unknown; both cases
// return 1.
int UpdateHandler::parseActivationOrder(int& index, const CommandObject& command,
                                        const std::string& option)
{
    if (!command.hasOption(option)) {
        return 1;
    }
    const std::string value = command.getOptionValue(option);
    const char* const names[] = {"Odd-Even", "Parallel", "Serial", "Manual"};
    for (int i = 0; i < 4; ++i) {
        if (equalsIgnoreCase(value, names[i])) {
            index = i;
            return 0;
        }
    }
    return 1;
}

// Runs the checks in a fixed order: signature, backup password, update decisions, warnings,
// unsupported modules, health. Each can end the run before the operator is asked. The steps that
// read updateDecision must stay behind GetModuleUpdateInfo(), which settles it.
int UpdateHandler::prepareAndConfirm(CommandObject& command, const std::string& packagePath,
                                     std::vector<ModuleInfo>& modules, UpdateOptions& options)
{
    showProgress(2, 2, "Gathering module and package information", "");
    FirmwarePackageInfo info;
    bool signatureValid = false;
    if (const int result =
            reportResult(iface().getFirmwarePackageInfo(packagePath, info, signatureValid));
        result != 0) {
        return result;
    }
    // The call above can return 0 for a package whose signature is not valid, so the flag needs a
    // test of its own.
    if (!signatureValid) {
        return reportResult(signatureFailed);
    }
    if (const int result = checkPasswordOption(options.backupPassword); result != 0) {
        return result;
    }
    // Any nonzero result ends the update, 143 included, which the report action lets through with
    // a warning.
    if (const int result = GetModuleUpdateInfo(modules, iface(), packagePath, options.forceFlags,
                                               options.enetOrderOption);
        result != 0) {
        (void)reportResult(result);
        // For 44 and 43 the package record read earlier holds the version that is needed, so it
        // can be printed below the error.
        if (result == 44 && !info.minimumBwVersion.empty()) {
            console().print("Minimum Bayward firmware version required: " + info.minimumBwVersion);
        } else if (result == 43 && !info.minimumTavuVersion.empty()) {
            console().print("Minimum TAVU version required: " + info.minimumTavuVersion);
        }
        return result;
    }
    std::string warnings;
    if (const int result = getZvemWarnings(iface(), warnings); result != 0) {
        TAVU_LOG("Error in Getting Warning Messages");
        return result;
    }
    if (!warnings.empty()) {
        console().print(warnings);
    }
    // reportAndConfirm() reads modules.front(), so an empty list has to end here.
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    if (!checkModulesReady(modules)) {
        TAVU_LOG("One or more unsupported modules are present in the enclosure.");
        return 1;
    }
    bool stop = false;
    // The stop flag decides whether to go on; the result is only the code to return when it is
    // set.
    if (const int result = checkHealth(modules, options.forceFlags, stop); stop) {
        return result;
    }
    return reportAndConfirm(command, packagePath, modules, options);
}

// One unsupported module blocks the whole update. At the first one found, the method prints the
// error with a single table of all such modules and returns, so the message appears once. An empty
// list gives true.
bool UpdateHandler::checkModulesReady(const std::vector<ModuleInfo>& modules)
{
    for (const ModuleInfo& module : modules) {
        if (module.updateDecision != UPDATE_DECISION_NOT_IN_PACKAGE) {
            continue;
        }
        console().print("ERROR: Firmware Update cannot start. One or more modules present or "
                        "configured are not supported by the firmware package. Remove the "
                        "unsupported modules from the domain to proceed with the firmware update "
                        "on the supported modules.");
        console().printEmptyLine();
        const int kind = modules.front().chassisKind;
        TableFormatter table;
        // A chassis kind without a layout only loses the table; the update is still refused.
        if (reportLayout(table, kind, enclosureKindTitle(kind), "Status")) {
            for (const ModuleInfo& m : modules) {
                if (m.updateDecision == UPDATE_DECISION_NOT_IN_PACKAGE) {
                    addRow(table, m, currentOrUnknown(m), m.statusText);
                }
            }
            console().printTable(table);
        }
        return false;
    }
    return true;
}

// With forceHealth the status is not queried at all and the update goes on. Otherwise a failed
// query stops the run with its own code, and reported health problems stop it with 1.
int UpdateHandler::checkHealth(const std::vector<ModuleInfo>& modules, int forceFlags, bool& stop)
{
    stop = false;
    if ((forceFlags & forceHealth) != 0) {
        console().printEmptyLine();
        console().print(
            "Force Health option is specified. Attempting to upgrade unhealthy modules.");
        console().printEmptyLine();
        return 0;
    }
    int health = 0;
    std::vector<HealthEntry> entries;
    if (const int result = getHealthStatus(health, entries, iface()); result != 0) {
        stop = true;
        return reportResult(result);
    }
    // A nonzero status stops the update only together with entries that can be shown to the
    // operator.
    if (health != 0 && !entries.empty()) {
        printDomainHealthProblems(entries);
        printUnhealthyModules(modules, entries);
        stop = true;
        return 1;
    }
    return 0;
}

// Looks only for level 1. Level 2 does not stop the update; reportAndConfirm() passes it on to
// runUpdate() as a flag.
int UpdateHandler::checkBlockingModules(const std::vector<ModuleInfo>& modules)
{
    for (const ModuleInfo& module : modules) {
        if (module.blockingLevel == 1) {
            return blockingUpdate;
        }
    }
    return 0;
}

// Sets missing when the bay beside the primary has no module that is present and powered on, and
// the list holds at least one ZV-FC2 module. Without a primary, missing stays false and only a log
// line is written.
void UpdateHandler::checkBackupModule(const std::vector<ModuleInfo>& modules, bool& missing)
{
    missing = false;
    int primaryBay = -1;
    bool fc2 = false;
    for (const ModuleInfo& module : modules) {
        if (module.zvmRole == 0) {
            primaryBay = module.bay;
        }
        fc2 = fc2 || module.moduleType == MODULE_TYPE_ZV_FC2;
    }
    if (primaryBay < 0) {
        TAVU_LOG("Error: Unable to find the primary module");
        return;
    }
    // Bays pair up as 1 and 2, 3 and 4, and so on: a primary in bay 1 gives partner 2, and one in
    // bay 4 gives partner 3.
    const int partner = primaryBay % 2 == 1 ? primaryBay + 1 : primaryBay - 1;
    for (const ModuleInfo& module : modules) {
        if (module.bay == partner && module.presence == presencePresent &&
            module.powerState == powerOn) {
            return;
        }
    }
    missing = fc2;
}

// Shows what will and will not be updated, applies the blocking rule, asks the operator and starts
// the update. The list must not be empty. A run with nothing to update and a refusal by the
// operator both return 0.
int UpdateHandler::reportAndConfirm(CommandObject& command, const std::string& packagePath,
                                    std::vector<ModuleInfo>& modules, UpdateOptions& options)
{
    const int kind = modules.front().chassisKind;
    TableFormatter update;
    TableFormatter noUpdate;
    if (!reportLayout(update, kind, enclosureKindTitle(kind), "New Version") ||
        !reportLayout(noUpdate, kind, enclosureKindTitle(kind), "Status")) {
        return 0;
    }
    std::vector<std::string> ids;
    for (const ModuleInfo& module : modules) {
        const bool selected = isSelectedForUpdate(module, options.forceFlags);
        if (module.presence == presencePresent && selected) {
            addRow(update, module, firmwareText(module.currentFirmware),
                   firmwareText(module.packageFirmware));
            // Filled in step with the rows of the update table, so the modules handed to
            // runUpdate() are the ones the operator was shown.
            ids.push_back(module.moduleId);
        } else if (module.presence != presenceAbsent && !selected) {
            addRow(noUpdate, module, currentOrUnknown(module), module.statusText);
        }
    }
    if (update.rowCount() > 0) {
        console().print("The following modules will be updated:");
        console().printEmptyLine();
        console().printTable(update);
    } else {
        console().printEmptyLine();
        console().print("You can use the '-a report' option to display the details for \n"
                        "the requested update operation.");
        console().printEmptyLine();
        console().print("If you would like to try to force an update on the same\nfirmware "
                        "version, you can use the '-f version' option. If a previous \n"
                        "installation was not completed, please check the log file for more "
                        "information.");
    }
    if (noUpdate.rowCount() > 0) {
        if (update.rowCount() > 0) {
            console().printEmptyLine();
        }
        console().print("The following modules will NOT be updated:");
        console().printEmptyLine();
        console().printTable(noUpdate);
        console().printEmptyLine();
    }
    // Comes after the tables, so the operator has seen the modules, and before the empty-table
    // exit, so a block is reported even when nothing was selected.
    if (const int blocked = checkBlockingModules(modules); blocked != 0) {
        return reportResult(blocked);
    }
    // Having nothing to update is not an error: the hints were printed above, and no question is
    // asked.
    if (update.rowCount() == 0) {
        return 0;
    }
    console().printEmptyLine();
    console().print(
        "During the update process, modules being updated will be temporarily\nunavailable. In "
        "addition, the update process should NOT be interrupted by\nremoving or resetting "
        "modules, or by closing the application. Interrupting\nthe update or the modules being "
        "updated may cause the modules to not be updated\nproperly.");
    console().printEmptyLine();
    bool backupMissing = false;
    // Leads to a warning at most; the update can still go ahead.
    checkBackupModule(modules, backupMissing);
    if (backupMissing) {
        console().print("WARNING: No backup ZV-Enet module detected. The update on Zevrin 8Gb "
                        "24-Port FC modules may fail for some firewall configurations if present "
                        "between the ZV-FC modules and the TAVU client");
        console().printEmptyLine();
    }
    // With "q" the update starts without a question. Otherwise a refusal leaves before runUpdate()
    // is called.
    if (!command.hasOption("q")) {
        const auto keys = consoleKeys();
        if (!confirmUpdate(console(), *keys)) {
            return 0;
        }
    }
    bool levelTwoLeftOut = false;
    if (noUpdate.rowCount() > 0) {
        for (const ModuleInfo& module : modules) {
            levelTwoLeftOut = levelTwoLeftOut || module.blockingLevel == 2;
        }
    }
    return runUpdate(ids, packagePath, options, levelTwoLeftOut);
}
