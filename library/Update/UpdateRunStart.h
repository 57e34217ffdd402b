// The start of an update run: the run's locks, the checks made once more
// before anything changes on the target, the FTP server decision, the
// domain's backup and support dump, and the hand-over to the module threads.
#pragma once

#include "ApiRecords.h"
#include "EnclosureRecords.h"

#include <string>
#include <vector>

struct TavuContext;

// Starts an update of the selected modules (ModuleIds) with the package at
// `packagePath`. Returns once the module update threads and the run's
// monitor run (0), or the code of the step that failed: the domain
// manager's initialisation result; 85 no primary enclosure; 135 an update
// already runs against the Bayward or in this directory; the temporary
// user's clean-up; 71/72 Bayward firmware; the previous-update check; the
// package load; 157 signature; the upgrade checks; 137 downgrade of a
// multi-enclosure domain from 2.10; 122 no right to port 21; the FTP
// server's start; 141 a module lock. After a failure the per-Bayward lock
// and "lockfile.txt" stay taken until the process ends (the library's
// clean-up removes the work directory). The run keeps its own copy of the
// options. A null context is the fatal assertion.
[[nodiscard]] int tavuStartFwUpdate(TavuContext* context, const UpdateOptions& options,
                                    const std::string& packagePath,
                                    std::vector<std::string> moduleIds);

// Whether the module needs the package image: its version text differs
// from the package image's, or equals it with the version force (bit 1).
// Writes the verdict's text into the bay's resultText. A null bay is the
// fatal assertion.
[[nodiscard]] bool isUpdateRequired(BayInfo_t* bay, const std::vector<PackageComponent>& images,
                                    int forceFlags);

// Marks which Fibre Channel kinds take part (fcStagingSetting for ZV-FC,
// fc2ModuleSelected for ZV-FC2); never clears them. Always 0.
[[nodiscard]] int markFcModuleKinds(TavuContext* context,
                                    const std::vector<std::string>& moduleIds);

// The port of the program's FTP server, decided from the Fibre Channel
// modules' support for a generated port and the right to port 21:
// `generated` true serves `port` (drawn from the operator's range), false
// serves 21. 0, or 122 when no module can use a generated port and the
// process may not open 21. Logs the decision.
[[nodiscard]] int chooseFtpPort(bool allFcGeneratedPort, bool someFcGeneratedPort, bool admin,
                                int port, bool& generated);
