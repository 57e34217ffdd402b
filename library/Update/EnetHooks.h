// Plugs the Ethernet side of the engine into an update run: the Ethernet
// modules' update thread body and the FTP and staged-image services that
// the run's monitor calls.
#pragma once

#include "EngineHooks.h"

// Sets the entries zvenetUpdateFwThread, controlEnetFtpService,
// deleteFcImagesFromEnetModules and disableEnetFtpServices of `hooks`; the
// others stay as they are.
void plugEnetUpdateSteps(UpdateEngineHooks& hooks);
