#include "Update/EngineHooks.h"

#include "Enclosure/UpdateProgress.h"
#include "ProcessServices.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Transfers/FtpServer.h"
#include "Update/ActivationDrivers.h"
#include "Update/FcOrders.h"

#include <memory>
#include <mutex>

namespace {

// A step of another part of the engine that nobody installed: a
// programming error (the product installs the whole engine when it starts
// the library), never a run that goes on without the step.
[[noreturn]] void notInstalled(const char* step)
{
    TAVU_LOG("%s was called before the update engine was installed", step);
    tavuFatalAssert(sourceBaseName(__FILE__), __LINE__);
}

UpdateEngineHooks::ModuleThreadBody notInstalledThread(const char* step)
{
    return [step](ModuleUpdateContext&, const tavu::platform::WorkerThread&) {
        notInstalled(step);
    };
}

std::function<int(UpdateMonitorContext&)> notInstalledStep(const char* step)
{
    return [step](UpdateMonitorContext&) -> int { notInstalled(step); };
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

int offerProcessFtpImage(const std::string& imagePath, const std::string& moduleAddress,
                         SecureBuffer& password)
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
    // Only a help when the server is crowded: an address it cannot use
    // (logged there) leaves the module to be admitted as any client is.
    (void)server->addModuleAddress(moduleAddress);
    return server->accountPassword(password);
}

UpdateEngineHooks defaults()
{
    UpdateEngineHooks hooks;
    hooks.zvenetUpdateFwThread = notInstalledThread("The ZV-Enet update thread");
    hooks.zvfcUpdateFwThread = notInstalledThread("The ZV-FC update thread");
    hooks.controlEnetFtpService = [](BayInfo_t&, int, int&) -> int {
        notInstalled("The FTP service control of Ethernet modules");
    };
    hooks.deleteFcImagesFromEnetModules =
        notInstalledStep("The removal of staged Fibre Channel images");
    hooks.disableEnetFtpServices = notInstalledStep("The FTP service control of Ethernet modules");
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
