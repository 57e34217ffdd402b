#include "EnetHooks.h"

#include "EnetServices.h"
#include "EnetUpdateThread.h"

void runZvenetUpdateThread(ModuleUpdateContext& module, const tavu::platform::WorkerThread&)
{
    // The thread stores its result and gives its lock up itself; the run's
    // release after the body then finds nothing left to give up.
    (void)zvenetUpdateFwThread(&module);
}

int removeStagedFcImages(UpdateMonitorContext& monitor)
{
    deleteFcImagesFromEnetModules(monitor);
    return 0;
}

void plugEnetUpdateSteps(UpdateEngineHooks& hooks)
{
    hooks.zvenetUpdateFwThread = runZvenetUpdateThread;
    hooks.controlEnetFtpService = controlEnetFtpService;
    hooks.deleteFcImagesFromEnetModules = removeStagedFcImages;
    hooks.disableEnetFtpServices = disableEnetFtpServices;
}
