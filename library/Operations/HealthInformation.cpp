/*
 * Builds the module list for a health check and marks which modules answer on the network. After
 * the session check the list is filled, then each present module that has a type is tested in turn
 * and its ipConnectivity set to 0 or 1. The test looks up the module's management port and tries
 * the module's address through it, with the services of an old ZV-FC opened only for that time.
 */
#include "Enclosure/BayAddressing.h"
#include "Enclosure/ModuleIdentity.h"
#include "LocalIp.h"
#include "StringUtil.h"
#include "Operations/TavuOperations.h"
#include "TavuLog.h"
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr double fcOpenServicesFirmware = 2.0;

// Whether the module answers on its management port: 0 yes, 1 no. An old
// ZV-FC keeps that port closed unless its services are opened for the test.
int testReachability(TavuContext& context, ModuleInfo& module, int& lastPortResult)
{
    // A ZV-FC on 1.40 has its services opened; one on 2.00 does not.
    const bool openServices =
        isZvFc(module.moduleType) && toDouble(module.currentFirmware.version) < fcOpenServicesFirmware;
    if (openServices) {
        (void)setModuleAccessControls(context, module.enclosureSerial, module.bay, true);
    }
    // Starting at -1 makes a lookup that returns 0 without setting a port count as a failure too.
    int port = -1;
    lastPortResult = getModulePortNumber(module, port);
    if (lastPortResult != 0 || port < 0) {
        TAVU_LOG("Failed to get the port number");
        // The services opened above go back as they were in any case.
        if (openServices) {
            (void)setModuleAccessControls(context, module.enclosureSerial, module.bay, false);
        }
        return 1;
    }
    // The answer is held so that the services can be closed before returning; whatever the failure
    // code, it becomes 1.
    const int reachable = getLocalIpAddress(port, module.moduleAddress) == 0 ? 0 : 1;
    if (openServices) {
        (void)setModuleAccessControls(context, module.enclosureSerial, module.bay, false);
    }
    return reachable;
}

} // namespace

int TavuOperations::getHealthInfo(HealthInfo& modules)
{
    TavuContext* context = this->context();
    TAVU_ASSERT(context != nullptr);
    if (const int result = checkSession(*context); result != 0) {
        return result;
    }
    if (const int result = getModuleList(modules); result != 0) {
        TAVU_LOG("Failed to get the Module List");
        return result;
    }
    if (modules.empty()) {
        TAVU_LOG("No modules exist");
        return TAVU_MODULE_NOT_PRESENT;
    }
    int lastPortResult = 0;
    for (ModuleInfo& module : modules) {
        // Skipped modules keep the ipConnectivity that the module list gave them.
        if (module.presence != presencePresent || module.moduleType == MODULE_TYPE_NONE) {
            continue;
        }
        module.ipConnectivity = testReachability(*context, module, lastPortResult);
    }
    return lastPortResult;
}
