#include "FtpRunServer.h"

#include "EngineHooks.h"
#include "Platform/WorkerThread.h"
#include "TavuErrors.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "UpdateRunStart.h"

int FtpRunServer::ensureStarted()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    if (started_) {
        return 0;
    }
    // A module thread asked to stop has lost its module, and the run may be
    // ending: it starts nothing, nor touches the run's context again.
    if (tavu::platform::currentThreadStopRequested()) {
        return TAVU_FAILED;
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
