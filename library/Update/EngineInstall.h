// The update engine as the product runs it: tavuStartFwUpdate as the update
// action's start, and every step of a run (the module update threads, the
// Ethernet modules' FTP services and staged-image removal, the activation
// drivers and the Fibre Channel orders) in the run's hooks; the Fibre Channel
// deliveries and the program's FTP server are the run's own unless a test
// replaces them.
// The front end installs it once, when it first starts the library; the
// hooks remain a seam only for tests, which replace entries after that.
#pragma once

#include "Platform/WorkerThread.h"
#include "Update/UpdateContext.h"

#include <string>
#include <vector>

struct TavuContext;
struct UpdateOptions;

// Installs the engine. Only the first call of a process changes anything:
// entries a test replaced afterwards stay replaced.
void installUpdateEngine();

// What it installs beside the functions of the engine's parts used as they
// stand: the update start in the front end's terms, and the Fibre Channel
// update thread on the module's record.
[[nodiscard]] int startUpdateEngine(TavuContext& context, const std::vector<std::string>& ids,
                                    const std::string& packagePath, const UpdateOptions& options);
void runZvfcUpdateThread(ModuleUpdateContext& module, const tavu::platform::WorkerThread& self);
