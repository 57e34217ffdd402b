#include "FtpRunServer.h"

#include "EngineHooks.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "UpdateRunStart.h"

namespace {

// The run's served images and its account are the server's to know; until
// the server takes them from the run, it serves the work directory with its
// own fixed account. The one place a run hands them over.
void registerRunImages(TavuContext&) {}

} // namespace

int FtpRunServer::ensureStarted()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (started_) {
        return 0;
    }
    int low = 0;
    int high = 0;
    int port = 0;
    if (const int r = getDataPort(low, high, context_.ftpPortFirst, context_.ftpPortLast, port);
        r != 0) {
        TAVU_LOG("Failed to launch the FTP server");
        return r;
    }
    UpdateEngineHooks& hooks = updateEngineHooks();
    bool generated = false;
    if (const int r = chooseFtpPort(context_.allFcSupportFtpPort, context_.someFcSupportFtpPort,
                                    hooks.isAdminOrPowerUser(), port, generated);
        r != 0) {
        TAVU_LOG("Failed to launch the FTP server");
        return r;
    }
    context_.ftpServerPort = port;
    context_.useGeneratedFtpPort = generated;
    registerRunImages(context_);
    TAVU_LOG("Launching FTP Server...");
    unsigned threadId = 0;
    if (const int r = hooks.startFtpServer(context_, threadId); r != 0) {
        TAVU_LOG("Failed to launch the FTP server");
        return r;
    }
    TAVU_LOG("FTP Server launched on Thread ID: %u", threadId);
    started_ = true;
    // The server listens on 21 unless the modules are told its port.
    port_ = generated ? port : 21;
    generated_ = generated;
    return 0;
}

int FtpRunServer::port() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return port_;
}

bool FtpRunServer::generatedPort() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return generated_;
}

bool FtpRunServer::started() const
{
    const std::lock_guard<std::mutex> hold(mutex_);
    return started_;
}
