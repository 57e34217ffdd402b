#include "EnetHooks.h"

#include "EnetServices.h"
#include "EnetUpdateThread.h"

void plugEnetUpdateSteps(UpdateEngineHooks& hooks)
{
    // The thread stores its result and gives its lock up itself; the run's
    // release after the body then finds nothing left to give up.
    hooks.zvenetUpdateFwThread = [](ModuleUpdateContext& module,
                                    const tavu::platform::WorkerThread&) {
        (void)zvenetUpdateFwThread(&module);
    };
    hooks.controlEnetFtpService = [](BayInfo_t& bay, int operation, int& exitStatus) {
        return controlEnetFtpService(bay, operation, exitStatus);
    };
    // The clean-up only logs what it could not remove: never a failure of
    // the run.
    hooks.deleteFcImagesFromEnetModules = [](UpdateMonitorContext& monitor) {
        deleteFcImagesFromEnetModules(monitor);
        return 0;
    };
    hooks.disableEnetFtpServices = [](UpdateMonitorContext& monitor) {
        return disableEnetFtpServices(monitor);
    };
}
