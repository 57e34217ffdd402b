// The update action from the engine's start to its outcome: the status poll
// with its phase lines, then the tables of the modules updated, not
// successful and not attempted, and the exit code they make.
#include "Commands/UpdateHandler.h"
#include "EnclosureRecords.h"
#include "Operations/UpdateStart.h"
#include "Platform/Clock.h"
#include "StringTokenizer.h"
#include "StringUtil.h"
#include "TableFormatter.h"
#include "TavuErrors.h"
#include "TavuLog.h"

#include <algorithm>

namespace {

constexpr std::uint32_t statusPollMs = 5000;

// Whether some row of the result tables is the module that `id` names.
bool hasResult(const std::vector<ModuleInfo>& modules, const std::string& id)
{
    StringTokenizer parts(":", id);
    const std::string serial = parts.nextToken();
    const int bay = toInt(parts.nextToken());
    return std::any_of(modules.begin(), modules.end(), [&serial, bay](const ModuleInfo& m) {
        const bool shown = (m.updateState == 6 && m.presence == presencePresent) ||
                           (m.updateState == 7 && m.presence != presenceAbsent) ||
                           m.updateState == 8;
        return shown && m.enclosureSerial == serial && m.bay == bay;
    });
}

} // namespace

int UpdateHandler::runUpdate(const std::vector<std::string>& ids, const std::string& packagePath,
                             const UpdateOptions& options, bool levelTwoLeftOut)
{
    console().printEmptyLine();
    console().print("Starting firmware update process", false);
    if (const int result = reportResult(updateFirmware(ids, iface(), &options, packagePath));
        result != 0) {
        return result;
    }
    UpdateStatus status;
    if (const int result = followUpdate(status); result != 0) {
        return result;
    }
    int result = showResults(status, ids);
    if (levelTwoLeftOut) {
        result = 1;
    }
    return result;
}

int UpdateHandler::followUpdate(UpdateStatus& status)
{
    for (;;) {
        if (const int result = iface().getUpdateStatus(status); result != 0) {
            console().print("Failed to get the update status");
            return reportResult(result);
        }
        const std::string percent = std::to_string(status.percent) + "% complete";
        switch (status.phase) {
        case 0:
            console().print("Firmware update completed", false);
            return 0;
        case 4:
            showProgress(1, 3, "Transferring firmware images to modules", "");
            break;
        case 2:
            showProgress(2, 3, "Updating firmware", percent);
            break;
        case 3:
            showProgress(3, 3, "Activating firmware", percent);
            break;
        default:
            break;
        }
        tavu::platform::sleepMs(statusPollMs);
    }
}

int UpdateHandler::showResults(const UpdateStatus& status, const std::vector<std::string>& ids)
{
    int result = 0;
    bool printed = false;
    const auto show = [this, &printed](const TableFormatter& table, const char* heading) {
        if (table.rowCount() == 0) {
            return false;
        }
        if (printed) {
            console().printEmptyLine();
        }
        console().print(heading);
        console().printEmptyLine();
        console().printTable(table);
        printed = true;
        return true;
    };
    // A table per purpose: a table's layout (its dash lines after a wrapped
    // cell) must come from its own rows only.
    TableFormatter updated;
    buildUpdatedTable(status.modules, updated);
    (void)show(updated, "The following modules were updated successfully:");
    TableFormatter failed;
    buildFailedTable(status.modules, failed);
    if (show(failed, "The following modules were not successful:")) {
        result = 1;
    }
    TableFormatter notAttempted;
    buildNotAttemptedTable(status.modules, notAttempted);
    if (show(notAttempted, "The following modules were not attempted:")) {
        result = 1;
    }
    // A module the operator chose whose outcome the run did not report is in
    // no table: the action says so and must not end as if it were updated.
    bool unreported = false;
    for (const std::string& id : ids) {
        if (hasResult(status.modules, id)) {
            continue;
        }
        TAVU_LOG("No update result for the module %s", id.c_str());
        if (printed && !unreported) {
            console().printEmptyLine();
        }
        console().printError("No update result was reported for module " + id);
        unreported = true;
        result = 1;
    }
    // What the run could not undo: the operator must act on it.
    for (const std::string& line : status.runErrors) {
        if (printed || unreported) {
            console().printEmptyLine();
            printed = false;
            unreported = false;
        }
        console().printError(line);
        if (result == 0) {
            result = status.runErrorResult != 0 ? status.runErrorResult : TAVU_ROLE_NOT_RESTORED;
        }
    }
    // What the operator should know of the run's end; it changes no result.
    for (const std::string& line : status.runWarnings) {
        if (printed || unreported) {
            console().printEmptyLine();
            printed = false;
            unreported = false;
        }
        console().print("WARNING: " + line);
    }
    return result;
}
