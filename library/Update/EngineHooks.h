// The steps of an update run that other parts of the engine supply: the
// per-module update thread bodies, the Ethernet modules' FTP service
// switches, the activation drivers, the FTP server start and the progress
// polls. The run, the monitor and the summary call them only through here,
// so that each part plugs in by setting its entry, and tests replace them.
//
// The product installs the engine's steps when it starts the library
// (EngineInstall.h). A step of another part that nobody installed is a
// programming error: it logs which step and ends the process through the
// fatal assertion, rather than let a run go on without it.
#pragma once

#include "EnclosureRecords.h"
#include "Platform/WorkerThread.h"
#include "SecureBuffer.h"
#include "Update/UpdateContext.h"

#include <functional>
#include <string>

struct TavuContext;

struct UpdateEngineHooks {
    // A module's update thread body, run on the module's thread. It stores
    // the module's result code in the record's result and the bay's
    // update_result (0 success, 1 failure) before it returns; the thread
    // gives up the record's lock after the body has returned. The body looks
    // at self.stopRequested() at its pauses: the monitor asks a thread whose
    // module stopped answering to end.
    using ModuleThreadBody =
        std::function<void(ModuleUpdateContext& module, const tavu::platform::WorkerThread& self)>;

    ModuleThreadBody zvenetUpdateFwThread;
    ModuleThreadBody zvfcUpdateFwThread;
    // operation 0 enables the module's FTP service; 0 or a result code.
    std::function<int(BayInfo_t& bay, int operation, int& exitStatus)> controlEnetFtpService;
    // 0, 228 when the domain has no Ethernet module, or a result code.
    std::function<int(UpdateMonitorContext& monitor)> deleteFcImagesFromEnetModules;
    std::function<int(UpdateMonitorContext& monitor)> disableEnetFtpServices;
    // The activation drivers (by default those of ActivationDrivers.h): 1
    // stops further activation, else 0.
    std::function<int(UpdateMonitorContext& monitor)> activateEnetModules;
    std::function<int(UpdateMonitorContext& monitor)> activateFcModules;
    // The Fibre Channel activation orders that activateFcModules runs, one
    // per -of order: 0 when every module of the order was activated.
    using FcOrder = std::function<int(UpdateMonitorContext& monitor)>;
    struct FcOrders {
        FcOrder activateFcParallel;
        FcOrder activateFcOddEven;
        FcOrder activateFcSerial;
        FcOrder activateFcManual;
    };
    FcOrders fcOrders;
    // The polls of the monitor (by default the enclosure core's).
    std::function<int(BayInfo_t& bay, int& progress)> getModuleUpdateProgress;
    std::function<void(EnclosureInfo_t& enclosure, int& percent)> getEnclosureUpdatePercent;
    // Starts the program's FTP server for the run (listening on the
    // context's ftpServerPort when useGeneratedFtpPort is set, else on 21)
    // and hands back the listener thread's id. 0 or a result code.
    std::function<int(TavuContext& context, unsigned& threadId)> startFtpServer;
    // Has the program's FTP server serve `imagePath` (relative to the work
    // directory) to the module at `moduleAddress`, whose connections it then
    // admits before strangers', and hands back its account's password for
    // the module's credentials block. 0, or 107 when the server is not
    // running.
    std::function<int(const std::string& imagePath, const std::string& moduleAddress,
                      SecureBuffer& password)>
        offerLocalFtpImage;
    // Whether this process may listen on port 21.
    std::function<bool()> isAdminOrPowerUser;
    // A test's seam, the one entry that stays empty in the product: runs on
    // a run's monitor thread once the monitor has ended the run, the last
    // step of that thread (which still holds the monitor's record).
    std::function<void(const UpdateMonitorContext& monitor)> monitorEnded;
};

// The hooks in force for the process. Set entries before a run starts;
// the run's threads read them.
[[nodiscard]] UpdateEngineHooks& updateEngineHooks();
