// Starting an update run and following it.
#pragma once

#include "ApiRecords.h"

#include <functional>
#include <string>
#include <vector>

class TavuInterface;
struct TavuContext;

// Marks the library's work as the update action's, before its logins: the
// domain's initialisation then puts back on the domain's primary and backup
// module an archive that an interrupted restore left aside
// (settlePairArchivesAtStart), before the archive is read. An update that found
// its primary without an active archive would otherwise stop there.
void beginUpdateAction(TavuInterface& iface);

// The update engine's start: it returns once the module threads and the
// monitor run. The engine is a separate subsystem, installed here when the
// product starts the library (EngineInstall.h); without it a start is the
// fatal assertion.
using UpdateEngineStart = std::function<int(TavuContext&, const std::vector<std::string>& ids,
                                            const std::string& packagePath,
                                            const UpdateOptions& options)>;
[[nodiscard]] UpdateEngineStart& updateEngineStart();

// Checks the selection (4 empty, 133 a bay outside 1 to 8, 138 two
// enclosures outside a multi-enclosure domain) and starts the engine with the
// selected modules, or in a multi-enclosure domain with every module of every
// enclosure; that list becomes the context's selectedModuleIds, the modules
// the status poll reports.
[[nodiscard]] int updateFirmware(const std::vector<std::string>& moduleIds, TavuInterface& iface,
                                 const UpdateOptions* options, std::string packagePath);

// The run's phase, percent and selected modules; once the run has finished,
// each module's final state: 6 success, 7 failed, 8 not attempted.
[[nodiscard]] int getUpdateStatus(TavuInterface& iface, UpdateStatus& status);
