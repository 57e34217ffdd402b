#include "Update/EngineHooks.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/BayRefresh.h"
#include "Enclosure/UpdateProgress.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Transfers/FtpServer.h"
#include "Update/ActivationDrivers.h"
#include "Update/FcOrders.h"
#include "Update/ThreadStop.h"

#include <memory>
#include <mutex>

namespace {

constexpr int failed = 1;

UpdateEngineHooks::ModuleThreadBody missingThread(const char* kind)
{
    return [kind](ModuleUpdateContext& module, const tavu::platform::WorkerThread& /*self*/) {
        const std::string serial =
            module.enclosure != nullptr ? module.enclosure->serialNumber : std::string();
        TAVU_LOG("[%s:%d] %s", serial.c_str(), module.bayNumber,
                 (std::string("The ") + kind + " update thread is not part of this build").c_str());
        storeThreadResult(module, failed);
        if (module.enclosure != nullptr && module.bayNumber >= 1 &&
            module.bayNumber <= maxInterconnectBays) {
            BayInfo_t* bay = bayByNumber(*module.enclosure, module.bayNumber);
            if (bay != nullptr) {
                updateBay(*module.enclosure, [bay] {
                    bay->resultText.set("Update not available in this build");
                    bay->update_result = failed;
                });
            }
        }
    };
}

int missingService(const char* name)
{
    TAVU_LOG("%s is not part of this build", name);
    return TAVU_NOT_IMPLEMENTED;
}

// The program's FTP server of the process: once started it serves until the
// process ends, whatever happens to the run.
struct ProcessFtpServer {
    std::mutex guard;
    std::unique_ptr<tavu::ftp::FtpServer> server; // guarded by guard
};

ProcessFtpServer& processFtpServer()
{
    static ProcessFtpServer instance;
    return instance;
}

int startProcessFtpServer(TavuContext& context, unsigned& threadId)
{
    auto& [guard, server] = processFtpServer();
    const std::lock_guard<std::mutex> hold(guard);
    if (server != nullptr) {
        threadId = server->listenerThreadId();
        return 0;
    }
    auto fresh = std::make_unique<tavu::ftp::FtpServer>();
    if (const int r = fresh->start(context); r != 0) {
        return r;
    }
    threadId = fresh->listenerThreadId();
    server = std::move(fresh);
    return 0;
}

int offerProcessFtpImage(const std::string& imagePath, SecureBuffer& password)
{
    auto& [guard, server] = processFtpServer();
    const std::lock_guard<std::mutex> hold(guard);
    if (server == nullptr) {
        TAVU_LOG("This host's FTP server is not running: %s cannot be served", imagePath.c_str());
        password.clear();
        return TAVU_FTP_SERVER_NOT_READY;
    }
    if (const int r = server->serveImage(imagePath); r != 0) {
        return r;
    }
    return server->accountPassword(password);
}

UpdateEngineHooks defaults()
{
    UpdateEngineHooks hooks;
    hooks.zvenetUpdateFwThread = missingThread("ZV-Enet");
    hooks.zvfcUpdateFwThread = missingThread("ZV-FC");
    hooks.controlEnetFtpService = [](BayInfo_t&, int, int& exitStatus) {
        exitStatus = 0;
        return missingService("The FTP service control of Ethernet modules");
    };
    hooks.deleteFcImagesFromEnetModules = [](UpdateMonitorContext&) {
        return missingService("The removal of staged Fibre Channel images");
    };
    hooks.disableEnetFtpServices = [](UpdateMonitorContext&) {
        return missingService("The FTP service control of Ethernet modules");
    };
    hooks.activateEnetModules = activateEnetModules;
    hooks.activateFcModules = activateFcModules;
    hooks.fcOrders = {activateFcParallel, activateFcOddEven, activateFcSerial, activateFcManual};
    hooks.getModuleUpdateProgress = [](BayInfo_t& bay, int& progress) {
        return getModuleUpdateProgress(bay, progress);
    };
    hooks.getEnclosureUpdatePercent = [](EnclosureInfo_t& enclosure, int& percent) {
        getEnclosureUpdatePercent(enclosure, percent);
    };
    hooks.startFtpServer = startProcessFtpServer;
    hooks.offerLocalFtpImage = offerProcessFtpImage;
    hooks.isAdminOrPowerUser = [] { return isAdminOrPowerUser(); };
    return hooks;
}

} // namespace

UpdateEngineHooks& updateEngineHooks()
{
    static UpdateEngineHooks hooks = defaults();
    return hooks;
}
