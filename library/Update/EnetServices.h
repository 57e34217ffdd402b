// What the update engine runs on an Ethernet module besides its update: the
// module's FTP service (from which Fibre Channel modules of older firmware
// fetch an image staged there), the restart into new firmware, and the
// removal of the Fibre Channel images staged on the domain-manager pair.
//
// Every service opens its own session to the module as the module account
// and closes it on every path; none retries and none takes a lock of its own.
#pragma once

#include "EnclosureRecords.h"

#include <cstdint>

// Runs one FTP-service operation (ftpEnable, ftpDisable or ftpStatus of
// ModuleCommands.h) on the bay's module and hands back the command's exit
// status whenever the command ran (for ftpStatus the status is the answer:
// 0 off). 0; 52 no command session; 50 the command could not be sent; 1 an
// unknown operation (nothing sent) or an enable or disable the module
// refused.
[[nodiscard]] int controlEnetFtpService(BayInfo_t& bay, std::int32_t operation,
                                        std::int32_t& exitStatus);

// Disables the FTP service on the primary and then the backup domain-manager
// module of the monitor's primary enclosure, each only when the run called
// for it there, and asks each whether it is off (a service that still
// answers on is logged, not failed). 0; 85 no primary enclosure; 4 a module
// called for that the enclosure does not hold; otherwise the first failing
// call's code (the backup is then left as it was).
[[nodiscard]] int disableEnetFtpServices(UpdateMonitorContext& monitor);

// Restarts the module in `bay` of `enclosure` into its staged firmware: "restart_system" from
// firmware 3.3 on, else the model-generation change that disables every port
// and restarts. On success the bay's image is no longer waiting for
// activation and the bay counts as restarted. 0; 52 no command session; 50
// a command could not be run; 1 the module did not take the model
// generation. A failure leaves the bay record as it was.
[[nodiscard]] int rebootEnetModule(const EnclosureInfo_t& enclosure, BayInfo_t& bay);

// Removes the staged Fibre Channel images ("zvfc.img" and the tree "zvfc2"
// in "/images/archives/") from the staging modules that findFcStagingModule
// names. Reports only through the log: nothing here fails the run; a module
// without an SFTP session ends the clean-up.
void deleteFcImagesFromEnetModules(UpdateMonitorContext& monitor);
