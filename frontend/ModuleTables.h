// What the report and the update show of modules before an update: the
// report-time table layout and its cells, and the downloaded package that
// the action removes when it ends.
#pragma once

#include "ApiRecords.h"
#include "TableFormatter.h"

#include <string>

namespace moduletables {

// "version build".
[[nodiscard]] std::string firmwareText(const FirmwareComponent& firmware);
// The current firmware text, or "Unknown" when both parts are empty.
[[nodiscard]] std::string currentOrUnknown(const ModuleInfo& module);
// The chassis, bay (or module id), module and current-version columns and
// `last`; false, logged, for a chassis kind other than 0 and 1.
[[nodiscard]] bool reportLayout(TableFormatter& table, int kind, const std::string& title,
                                const char* last);
void addRow(TableFormatter& table, const ModuleInfo& module, const std::string& current,
            const std::string& last);

// Removes "localFirmwarePackageFile" (a downloaded package) however the
// action ends; any other path is the operator's and stays.
struct DownloadedPackage {
    std::string path;
    DownloadedPackage() = default;
    explicit DownloadedPackage(std::string resolved) : path(std::move(resolved)) {}
    DownloadedPackage(const DownloadedPackage&) = delete;
    DownloadedPackage& operator=(const DownloadedPackage&) = delete;
    ~DownloadedPackage();
};

} // namespace moduletables
