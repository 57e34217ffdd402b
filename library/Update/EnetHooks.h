// Plugs the Ethernet side of the engine into an update run: the Ethernet
// modules' update thread body and the FTP and staged-image services that
// the run's monitor calls.
#pragma once

#include "EngineHooks.h"

// Sets the entries zvenetUpdateFwThread, controlEnetFtpService,
// deleteFcImagesFromEnetModules and disableEnetFtpServices of `hooks`; the
// others stay as they are.
void plugEnetUpdateSteps(UpdateEngineHooks& hooks);

// The entries it sets, beside the services of EnetServices.h used as they
// stand: the Ethernet update thread on the module's record, and the removal
// of staged Fibre Channel images, which only logs what it could not remove
// and so always answers 0 (never a failure of the run).
void runZvenetUpdateThread(ModuleUpdateContext& module, const tavu::platform::WorkerThread& self);
[[nodiscard]] int removeStagedFcImages(UpdateMonitorContext& monitor);
