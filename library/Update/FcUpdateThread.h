// The update thread of one Fibre Channel module: it checks the module once
// more, readies its vendor information blocks, chooses how the new image
// reaches the module (fetched by the module over FTP, or copied onto it by
// SFTP or SCP) from the firmware the module runs, stages the image on an
// Ethernet module of the primary enclosure for the FTP road, settles the FTP
// account the module is to use, and hands the module to its delivery. The
// new image's activation is not done here: a module whose update succeeded
// waits for it (updateState 3, imageApplied).
#pragma once

#include "EnclosureRecords.h"
#include "EngineHooks.h"
#include "FcChannel.h"
#include "Update/UpdateContext.h"

#include <functional>
#include <string>

struct bw_info_t;

// How the new image reaches a Fibre Channel module.
enum class FcRoad {
    none, // not a Fibre Channel type
    ftp,  // the module fetches it from an FTP server
    sftp, // copied onto the module by SFTP (ZV-FC)
    scp,  // copied onto the module by SCP (ZV-FC2, ZV-FC3)
};

// The road of a module of `moduleType` that runs `installedVersion` (its
// revision text). The version reads as its leading decimal number (1.10 is
// 1.1): ZV-FC from 2.0 takes SFTP, ZV-FC2 from 1.1 and every ZV-FC3 take SCP,
// older ones FTP.
[[nodiscard]] FcRoad fcUpdateRoad(int moduleType, const std::string& installedVersion);

// The routines that put the image onto a module and have it written to the
// module's flash, one per road and generation. Each answers 0 or a result
// code, and writes the bay's updateState and progress as the delivery goes,
// with the bays of the enclosure it is given held.
struct FcDeliveryRoutines {
    std::function<int(const EnclosureInfo_t& enclosure, bw_info_t* session,
                      const TransferCredentials& credentials, int bayNumber, BayInfo_t& bay,
                      bool generatedFtpPort, int port)>
        fcUpdateOverFtp;
    std::function<int(const EnclosureInfo_t& enclosure, const TransferCredentials& credentials,
                      bw_info_t* session, int bayNumber, BayInfo_t& bay, bool generatedFtpPort,
                      int port)>
        fc2UpdateOverFtp;
    std::function<int(const EnclosureInfo_t& enclosure, bw_info_t* session, BayInfo_t& bay)>
        fcUpdateOverSftp;
    std::function<int(const EnclosureInfo_t& enclosure, BayInfo_t& bay, bw_info_t* session)>
        fc2UpdateOverScp;
};

// The routines in force for the process: those of FcDelivery.h unless a test
// installed others.
[[nodiscard]] const FcDeliveryRoutines& fcDeliveryRoutines();

// Installs other routines (tests) for the object's lifetime. Not
// thread-safe: install before any module thread starts.
class ScopedFcDeliveryRoutines {
public:
    explicit ScopedFcDeliveryRoutines(FcDeliveryRoutines routines);
    ~ScopedFcDeliveryRoutines();
    ScopedFcDeliveryRoutines(const ScopedFcDeliveryRoutines&) = delete;
    ScopedFcDeliveryRoutines& operator=(const ScopedFcDeliveryRoutines&) = delete;

private:
    FcDeliveryRoutines previous_;
};

// The thread's body, given the module's record (startModuleUpdates took its
// lock for this thread). Stores the result in the record's result and the
// bay's update_result (0 success, 1 failure; on failure updateProgress -1),
// then gives the lock up, so a waiter that gets the lock reads the final bay
// fields. 0; 4 no enclosure or a bay outside it; 119 the module is not
// accessible; 129 not upgradable; 116 no update required; 17 not a Fibre
// Channel type; otherwise the module road's code. A null record, or a bay
// without its record, is the fatal assertion.
int zvfcUpdateFwThread(ModuleUpdateContext* context);

// One module's road, ZV-FC and ZV-FC2/ZV-FC3. 0, or the code of the step
// that failed, with the bay's resultText "Firmware update failed". The
// record's enclosure, its Bayward session and the bay's record must exist
// (fatal assertion otherwise).
[[nodiscard]] int zvfcUpdateModule(ModuleUpdateContext& context);
[[nodiscard]] int zvfc2UpdateModule(ModuleUpdateContext& context);

// Copies the image of the Fibre Channel `bay`'s type onto the Ethernet
// module at `stagingAddress` (once per run and kind; later calls find it
// there). 0, 1 for a type that is not staged, or the copy's code.
[[nodiscard]] int stageFcImage(const BayInfo_t& bay, const std::string& stagingAddress,
                               const SecureBuffer& stagingPassword);

// Sets the zvfcUpdateFwThread entry of `hooks`; the others stay as they are.
void plugFcUpdateThread(UpdateEngineHooks& hooks);
