// How a Fibre Channel module gets its new image and writes it to its flash:
// fetched by the module itself from an FTP server (both generations), or
// copied onto it by SFTP (first generation) or SCP (second generation) and
// then applied on the program's command.
//
// Every routine returns 0 or a result code of the error table and leaves the
// bay's updateState (1 while the image travels, 2 while the module applies
// it) and its progress for the monitor, each write with the bays of
// `enclosure` (the bay's) held (Enclosure/BayRefresh.h: a thread asked to
// stop writes nothing); a failing step ends the routine with its code after
// its log lines. Every SSH session is closed and every
// password wiped on every path. A null session is the fatal assertion.
#pragma once

#include "EnclosureRecords.h"
#include "FcChannel.h"

struct bw_info_t;

// The first generation's fixed image-upload account: name and password are
// the same word, the module firmware's own.
inline constexpr const char* fcImageUploadAccount = "fwload";

// Tells a ZV-FC module where and with which account to fetch its image and
// has it fetch and apply it. On success updateState 2, progress 10 and
// imageApplied. 4 a text that does not fit its block; 114 a server address
// that is no IPv4 address; the block writes' codes; fc_sendFirmware's.
[[nodiscard]] int fcUpdateOverFtp(const EnclosureInfo_t& enclosure, bw_info_t* session,
                                  const TransferCredentials& credentials, int bayNumber,
                                  BayInfo_t& bay, bool generatedFtpPort, int port);
// ACTIVATE_FIRMWARE (23 with the location that carries a port, else 6) with
// the next id, and its completion: 0; 130 when the module ended it with a
// failure status, still ran it after the time-out poll, or never showed it.
[[nodiscard]] int fc_sendFirmware(bw_info_t* session, int bayNumber, bool generatedFtpPort);

// The same for ZV-FC2 (the location always with its port). On success
// updateState 2 and progress 10; the caller marks the image applied.
[[nodiscard]] int fc2UpdateOverFtp(const EnclosureInfo_t& enclosure,
                                   const TransferCredentials& credentials, bw_info_t* session,
                                   int bayNumber, BayInfo_t& bay, bool generatedFtpPort, int port);
// ACTIVATE_FIRMWARE_UPDATE, its completion, a minute for the module, then
// the update status until it settles: 0; 81 the command was not completed;
// 82 the status never settled; 130 the update ended with a failure status.
[[nodiscard]] int fc2_sendFirmware(bw_info_t* session, int bayNumber);

// Copies the bay's image by SFTP to the location the module reports, starts
// the update and follows its progress into the bay until 100. 4 a bay outside
// 1 to 8; the session's, the copy's and the commands' codes; 230 when 100
// percent never came. On success imageApplied.
[[nodiscard]] int fcUpdateOverSftp(const EnclosureInfo_t& enclosure, bw_info_t* session,
                                   BayInfo_t& bay);
// The same by SCP with the account and directory the module reports; the
// caller marks the image applied.
[[nodiscard]] int fc2UpdateOverScp(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                   bw_info_t* session);
