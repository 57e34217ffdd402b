/*
 * Fills the process-wide hook table through which a run reaches its steps; this must finish before
 * a run starts, because the run's threads read the table without a lock.
 */
#include "Update/EngineInstall.h"

#include "Operations/UpdateStart.h"
#include "Update/ActivationDrivers.h"
#include "Update/EngineHooks.h"
#include "Update/EnetHooks.h"
#include "Update/FcOrders.h"
#include "Update/FcUpdateThread.h"
#include "Update/UpdateRunStart.h"

#include <mutex>

int startUpdateEngine(TavuContext& context, const std::vector<std::string>& ids,
                      const std::string& packagePath, const UpdateOptions& options)
{
    return tavuStartFwUpdate(&context, options, packagePath, ids);
}

void runZvfcUpdateThread(ModuleUpdateContext& module, const tavu::platform::WorkerThread&)
{
    // The thread stores its result and gives its lock up itself.
    (void)zvfcUpdateFwThread(&module);
}

void installUpdateEngine()
{
    static std::once_flag once;
    // A concurrent caller waits here until the first has filled the table; an exception would let
    // a later call try again.
    std::call_once(once, [] {
        updateEngineStart() = startUpdateEngine;
        UpdateEngineHooks& hooks = updateEngineHooks();
        plugEnetUpdateSteps(hooks);
        hooks.zvfcUpdateFwThread = runZvfcUpdateThread;
        hooks.activateEnetModules = activateEnetModules;
        hooks.activateFcModules = activateFcModules;
        // Matched by position to the members of FcOrders: all four share one type, so swapped
        // entries would compile and run the wrong order.
        hooks.fcOrders = {activateFcParallel, activateFcOddEven, activateFcSerial,
                          activateFcManual};
    });
}
