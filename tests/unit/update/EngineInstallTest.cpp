// The engine the product installs when it starts the library: every entry of
// the run's hooks and the update start are the engine's own steps, and a
// test's replacement made after the installation survives a later start.
#include "Operations/UpdateStart.h"
#include "Update/ActivationDrivers.h"
#include "Update/EngineHooks.h"
#include "Update/EngineInstall.h"
#include "Update/EnetHooks.h"
#include "Update/EnetServices.h"
#include "Update/FcDelivery.h"
#include "Update/FcOrders.h"
#include "Update/FcUpdateThread.h"

#include <gtest/gtest.h>

namespace {

using ThreadBody = void (*)(ModuleUpdateContext&, const tavu::platform::WorkerThread&);
using MonitorStep = int (*)(UpdateMonitorContext&);
using FtpServiceStep = int (*)(BayInfo_t&, std::int32_t, int&);
using StartStep = int (*)(TavuContext&, const std::vector<std::string>&, const std::string&,
                          const UpdateOptions&);

// True only if the entry stores exactly a value of type Pointer that equals `expected`.
// std::function::target compares stored types, so a lambda that merely calls the same function
// does not count, and neither does an empty entry.
template <typename Pointer, typename Function>
bool holds(const std::function<Function>& entry, Pointer expected)
{
    // The entry's type depends on Function, so the `template` keyword is needed for the compiler
    // to read `<` as the start of a template argument.
    const Pointer* target = entry.template target<Pointer>();
    // The target is null for an empty entry or another stored type, so the null test has to come
    // before the dereference.
    return target != nullptr && *target == expected;
}

} // namespace

TEST(EngineInstall, EveryStepIsTheEngines)
{
    // Has to run before the table below: its rows keep finished answers, not the entries, so each
    // comparison is made while the array is initialised.
    installUpdateEngine();
    const UpdateEngineHooks& hooks = updateEngineHooks();
    // Rows that name the pointer type let the bare function name convert to it; the delivery rows
    // pass an address and have the type deduced. A new hook needs its own row here, as nothing
    // walks the hooks by itself.
    const struct {
        const char* entry;
        bool engines;
    } rows[] = {
        {"update start", holds<StartStep>(updateEngineStart(), startUpdateEngine)},
        {"ZV-Enet update thread", holds<ThreadBody>(hooks.zvenetUpdateFwThread,
                                                    runZvenetUpdateThread)},
        {"ZV-FC update thread", holds<ThreadBody>(hooks.zvfcUpdateFwThread, runZvfcUpdateThread)},
        {"Ethernet FTP service", holds<FtpServiceStep>(hooks.controlEnetFtpService,
                                                       controlEnetFtpService)},
        {"staged image removal", holds<MonitorStep>(hooks.deleteFcImagesFromEnetModules,
                                                    removeStagedFcImages)},
        {"Ethernet FTP services off", holds<MonitorStep>(hooks.disableEnetFtpServices,
                                                         disableEnetFtpServices)},
        {"Ethernet activation driver", holds<MonitorStep>(hooks.activateEnetModules,
                                                          activateEnetModules)},
        {"Fibre Channel activation driver", holds<MonitorStep>(hooks.activateFcModules,
                                                               activateFcModules)},
        {"Fibre Channel parallel order", holds<MonitorStep>(hooks.fcOrders.activateFcParallel,
                                                            activateFcParallel)},
        {"Fibre Channel odd-even order", holds<MonitorStep>(hooks.fcOrders.activateFcOddEven,
                                                            activateFcOddEven)},
        {"Fibre Channel serial order", holds<MonitorStep>(hooks.fcOrders.activateFcSerial,
                                                          activateFcSerial)},
        {"Fibre Channel manual order", holds<MonitorStep>(hooks.fcOrders.activateFcManual,
                                                          activateFcManual)},
        {"ZV-FC delivery by FTP", holds(fcDeliveryRoutines().fcUpdateOverFtp, &fcUpdateOverFtp)},
        {"ZV-FC2 delivery by FTP", holds(fcDeliveryRoutines().fc2UpdateOverFtp,
                                         &fc2UpdateOverFtp)},
        {"ZV-FC delivery by SFTP", holds(fcDeliveryRoutines().fcUpdateOverSftp,
                                         &fcUpdateOverSftp)},
        {"ZV-FC2 delivery by SCP", holds(fcDeliveryRoutines().fc2UpdateOverScp,
                                         &fc2UpdateOverScp)},
    };
    for (const auto& row : rows) {
        // The check sees only a bool, so the trace is what tells which entry failed.
        SCOPED_TRACE(row.entry);
        EXPECT_TRUE(row.engines);
    }
}

// Installs, replaces one hook, installs again and looks at that hook: the second call has to leave
// it alone.
TEST(EngineInstall, OnceAProcessSoATestsReplacementStays)
{
    // Makes sure the installation has already happened when the hook is replaced. Without this
    // call, the one after the replacement could be the process's first and would write over it.
    installUpdateEngine();
    updateEngineHooks().activateFcModules = [](UpdateMonitorContext&) { return 0; };
    installUpdateEngine();
    // The replacement is a closure, not a MonitorStep, so holds answers false while it is in
    // place. Had the second start rewritten the entry, the stored pointer would equal
    // activateFcModules and this would fail.
    EXPECT_FALSE(holds<MonitorStep>(updateEngineHooks().activateFcModules, activateFcModules));
}
