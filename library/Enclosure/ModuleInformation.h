// What the module in a bay reports about itself: firmware versions, domain
// role, generation numbers, checkpoint state and whether an update is under
// way. Fibre Channel modules are read through their vendor blocks on the
// Bayward; Ethernet modules over one SSH command session as the module
// account.
//
// Every failure leaves the operator's text in the bay's resultText and a log
// line, and ends the reading with a result code; fields read so far stay.
#pragma once

#include "Enclosure/ZvmConfigArchive.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/TavuSsh.h"

// Attempts to learn an Ethernet bay's address before giving up, one second
// apart (the Bayward may not know a module's address yet).
inline constexpr int bayAddressAttempts = 30;
inline constexpr std::uint32_t bayAddressRetryDelayMs = 1000;

// The ZvmMode of a zvm_mode text: exact, case-sensitive; anything unknown
// counts as auto.
[[nodiscard]] int zvmModeFromText(std::string_view text);

// Reads zvm_mode over `ssh` into `mode` (a ZvmMode). 0, or the read's code
// (`mode` untouched).
[[nodiscard]] int readZvmMode(TavuSsh& ssh, int& mode);

// Opens `ssh` (limited as the caller set it) as the module's command user at
// `address`, reads zvm_mode into `mode` and closes it. 0; TAVU_NO_SSH_SESSION
// when no session could be opened; else the read's code (`mode` untouched).
[[nodiscard]] int readRoleOnSessionOfItsOwn(TavuSsh& ssh, const std::string& address,
                                            const SecureBuffer& password, int& mode);

// Reads zvm_mode over `ssh` into the bay's zvmMode. 0, or the read's code
// (zvmMode untouched).
[[nodiscard]] int get_curr_zvm_mode(TavuSsh& ssh, BayInfo_t& bay);

// A Fibre Channel bay: revision, firmware version (after a module-status
// command on ZV-FC2 and ZV-FC3) and address. 0; 17 when the bay holds no
// Fibre Channel module; else the failing call's code.
[[nodiscard]] int fillFcTrayInfo(EnclosureInfo_t& enclosure, BayInfo_t& bay);

// An Ethernet bay: address and password (retried, see above), then one SSH
// session of property reads. With `readCheckpoint` a primary or backup
// module's checkpoint state and archive time are read too. 0; 13 when an
// update is already running on the module; else the failing call's code.
[[nodiscard]] int fillEnetTrayInfo(EnclosureInfo_t& enclosure, BayInfo_t& bay, bool readCheckpoint);
