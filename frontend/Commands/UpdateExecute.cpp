// The update action's run up to the engine's start: the same library steps
// as the report, the selection shown to the operator, and the confirmation.
#include "CommandObject.h"
#include "Commands/UpdateHandler.h"
#include "Operations/DomainInformation.h"
#include "Operations/ModuleUpdateInfo.h"
#include "Operations/UpdateStart.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "ModuleTables.h"
#include "TableFormatter.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"


namespace {

constexpr int signatureFailed = 157;
constexpr int blockingUpdate = 210;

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

int activationOrder(const CommandObject& command)
{
    if (!command.hasOption("oe")) {
        return 0;
    }
    const std::string value = command.getOptionValue("oe");
    const char* const names[] = {"Odd-Even", "Parallel", "Serial", "Manual"};
    for (int i = 0; i < 4; ++i) {
        if (equalsIgnoreCase(value, names[i])) {
            return i;
        }
    }
    return 0;
}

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

// Whether the update may fail for want of a backup Ethernet module next to
// the primary, with ZV-FC2 modules in the run.
bool backupMissing(const std::vector<ModuleInfo>& modules)
{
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
        return false;
    }
    const int partner = primaryBay % 2 == 1 ? primaryBay + 1 : primaryBay - 1;
    for (const ModuleInfo& module : modules) {
        if (module.bay == partner && module.presence == presencePresent &&
            module.powerState == 2) {
            return false;
        }
    }
    return fc2;
}

} // namespace

using namespace moduletables;

int UpdateHandler::execute(CommandObject& command)
{
    if (const int started = startLibrary(); started != 0) {
        return started;
    }
    const int first = command.hasOption("s") ? toInt(command.getOptionValue("s")) : 1024;
    const int last = command.hasOption("e") ? toInt(command.getOptionValue("e")) : 65535;
    if (last <= first) {
        console().printError("Invalid ZV-FC Port Numbers.");
        return 1;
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
    if (const int result = reportResult(getDomainInfo(domain, iface(), 0)); result != 0) {
        return result;
    }
    const std::string location = command.getOptionValue("l");
    if (location.empty()) {
        return 36;
    }
    int failure = 0;
    DownloadedPackage package(resolvePackagePath(location, failure));
    if (package.path.empty()) {
        return failure;
    }
    return prepareAndConfirm(command, package.path, modules);
}

int UpdateHandler::prepareAndConfirm(CommandObject& command, const std::string& packagePath,
                                     std::vector<ModuleInfo>& modules)
{
    showProgress(2, 2, "Gathering module and package information", "");
    FirmwarePackageInfo info;
    bool signatureValid = false;
    if (const int result =
            reportResult(iface().getFirmwarePackageInfo(packagePath, info, signatureValid));
        result != 0) {
        return result;
    }
    if (!signatureValid) {
        return reportResult(signatureFailed);
    }
    SecureBuffer password;
    password.assign(command.getOptionValue("cp").c_str());
    if (const int result = checkPasswordOption(password); result != 0) {
        return result;
    }
    const int forceFlags = forceFlagsOf(command);
    if (const int result = GetModuleUpdateInfo(modules, iface(), packagePath, forceFlags,
                                               activationOrder(command));
        result != 0) {
        (void)reportResult(result);
        if (result == 44 && !info.minimumBwVersion.empty()) {
            console().print("Minimum Bayward firmware version required: " + info.minimumBwVersion);
        } else if (result == 43 && !info.minimumTavuVersion.empty()) {
            console().print("Minimum TAVU version required: " + info.minimumTavuVersion);
        }
        return result;
    }
    std::string warnings;
    (void)getZvemWarnings(iface(), warnings);
    if (!warnings.empty()) {
        console().print(warnings);
    }
    if (modules.empty()) {
        console().print("No modules exist in specified target configuration");
        return 0;
    }
    if (!checkModulesReady(modules)) {
        TAVU_LOG("One or more unsupported modules are present in the enclosure.");
        return 1;
    }
    return reportAndConfirm(command, packagePath, modules, forceFlags);
}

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

int UpdateHandler::reportAndConfirm(CommandObject& command, const std::string& packagePath,
                                    std::vector<ModuleInfo>& modules, int forceFlags)
{
    if ((forceFlags & forceHealth) != 0) {
        console().printEmptyLine();
        console().print("Force Health option is specified. Attempting to upgrade unhealthy modules.");
        console().printEmptyLine();
    } else {
        // The health report of the domain is not part of this build: an
        // update never goes on without it.
        return reportResult(TAVU_NOT_IMPLEMENTED);
    }
    const int kind = modules.front().chassisKind;
    TableFormatter update;
    TableFormatter noUpdate;
    if (!reportLayout(update, kind, enclosureKindTitle(kind), "New Version") ||
        !reportLayout(noUpdate, kind, enclosureKindTitle(kind), "Status")) {
        return 0;
    }
    std::vector<std::string> ids;
    for (const ModuleInfo& module : modules) {
        const bool selected = isSelectedForUpdate(module, forceFlags);
        if (module.presence == presencePresent && selected) {
            addRow(update, module, firmwareText(module.currentFirmware),
                   firmwareText(module.packageFirmware));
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
    for (const ModuleInfo& module : modules) {
        if (module.blockingLevel == 1) {
            return reportResult(blockingUpdate);
        }
    }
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
    if (backupMissing(modules)) {
        console().print("WARNING: No backup ZV-Enet module detected. The update on Zevrin 8Gb "
                        "24-Port FC modules may fail for some firewall configurations if present "
                        "between the ZV-FC modules and the TAVU client");
        console().printEmptyLine();
    }
    if (!command.hasOption("q")) {
        const auto keys = consoleKeys();
        if (!confirmUpdate(console(), *keys)) {
            return 0;
        }
    }
    console().printEmptyLine();
    console().print("Starting firmware update process", false);
    UpdateOptions options;
    options.forceFlags = forceFlags;
    options.enetOrderOption = activationOrder(command);
    options.ftpPortFirst = command.hasOption("s") ? toInt(command.getOptionValue("s")) : 1024;
    options.ftpPortLast = command.hasOption("e") ? toInt(command.getOptionValue("e")) : 65535;
    options.backupPassword.assign(command.getOptionValue("cp").c_str());
    return reportResult(updateFirmware(ids, iface(), &options, packagePath));
}
