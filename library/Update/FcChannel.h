// The Ferlo command channel of the Fibre Channel modules: commands, answers,
// transfer settings, services and progress, all carried by the modules'
// vendor information blocks through the Bayward.
//
// Names that begin `fc_` serve the first generation (ZV-FC), names that begin
// `fc2_` the second (ZV-FC2, ZV-FC3); `fc_poll_for_commandComplete` serves the
// second generation in spite of its prefix.
//
// Every routine returns a result code: 0 on success; 4 for a bay outside 1 to
// 8 (no block touched) or a text too long for its field (nothing written); the
// transport's code when a block read or write fails, 78 among them for an
// answer that is not exactly the block asked for (short, odd or not hex);
// 81 "ZV FC module is not responding" when a bounded wait runs out (a final
// failure status does not end a wait early); 82 when the update status never
// settles; 130 when the first generation's time-out poll never saw the id;
// 114 from get_ftp_server_ip and for a server address that is no IPv4
// address; 230 when the update progress never reaches 100. A null session or output pointer is a
// programming error (fatal assertion). No routine holds a lock of its own:
// only one thread may issue commands to a bay at a time.
#pragma once

#include "SecureBuffer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct bw_info_t;

// Vendor information blocks of the channel.
inline constexpr int fcCommandBlock = 14;
inline constexpr int fcResponseBlock = 15;
inline constexpr int fcAnswerBlock = 17; // first generation's answers
inline constexpr int fcServicesBlock = 18;
inline constexpr int fcFtpInfoBlock = 24; // also the second generation's answers
inline constexpr int fcFtpCredentialsBlock = 25;

inline constexpr int fcBlockBytes = 8;      // command and response, first generation
inline constexpr int fc2BlockBytes = 45;    // command and response, second generation
inline constexpr int fcLongBlockBytes = 45; // location, credentials, answers
inline constexpr int fcServicesBytes = 5;

// How much of a block a reply must hold: the bytes its reader uses. A reply
// may be shorter than the block (the rest reads as zero), never so short that
// an id, a status or a field the reader uses would be missing.
inline constexpr int fcResponseBytesUsed = 4;  // id byte 0, status byte 3
inline constexpr int fc2ResponseBytesUsed = 8; // id byte 1, status byte 7
inline constexpr int fcLoginInfoBytesUsed = 44; // the image directory ends at byte 43

// Command codes.
enum FcCommandCode : int {
    FC_INIT_VENDOR_INFO_BLOCKS = 1,
    FC_RESET_HARD = 2,           // both generations
    FC2_RESET_SOFT = 3,          // second generation's reset type 3
    FC_ACTIVATE_FIRMWARE = 6,    // first generation, location without port
    FC2_ACTIVATE_FIRMWARE_UPDATE = 9,
    FC_MODIFY_SERVICES = 9,      // first generation
    FC2_GET_UPDATE_STATUS = 10,
    FC_RESET_SOFT = 11,          // first generation
    FC_ACTIVATE_FIRMWARE_PORT = 23, // first generation, location with port
    FC2_GET_MODULE_STATUS = 25,
    FC_GET_LOGIN_CREDENTIALS = 26,
    FC_START_FIRMWARE_UPDATE = 27,
    FC_GET_UPDATE_PROGRESS = 28,
};

// The channel's waits: a poll reads the response block up to fcPollPasses
// times, pausing fcPollPauseMs after each read that does not end it; a
// second-generation command is sent up to fc2CommandAttempts times.
inline constexpr int fcPollPasses = 60;
inline constexpr std::uint32_t fcPollPauseMs = 5000;
inline constexpr int fc2CommandAttempts = 2;

// Response statuses: done, and still running by generation.
inline constexpr int fcStatusDone = 0;
inline constexpr int fcStatusRunning = 0x16;
inline constexpr int fc2StatusRunning = 2;

// Access flag of the services block and the mark of a block rebuilt because
// it could not be read.
inline constexpr std::uint8_t fcServiceAccess = 0x08;
inline constexpr std::uint8_t fcServicesRebuilt = 0x10;

// Field limits, in characters without the terminating zero.
inline constexpr std::size_t fcPathMaxWithPort = 37;
inline constexpr std::size_t fcPathMaxWithoutPort = 40;
inline constexpr std::size_t fcUserMax = 11;
inline constexpr std::size_t fcPasswordMax = 32;

using FcCommandBytes = std::array<std::uint8_t, fcBlockBytes>;
using Fc2CommandBytes = std::array<std::uint8_t, fc2BlockBytes>;
using FcLongBytes = std::array<std::uint8_t, fcLongBlockBytes>;
using FcServicesBytes = std::array<std::uint8_t, fcServicesBytes>;

// The id sent after `previous`, the id the module shows as last taken. Ids
// run 1..255 for both generations: the modules echo only eight bits, so an id
// past 255 could never be recognised as taken, and 0 is the fixed id of
// INIT_VENDOR_INFO_BLOCKS. Never equal to `previous`.
[[nodiscard]] int fcNextCommandId(int previous);
// True when the id a module echoes stands for `id`: only its low byte is
// compared, the byte every module echoes.
[[nodiscard]] inline bool fcSameCommandId(int echoed, int id)
{
    return (echoed & 0xFF) == (id & 0xFF);
}

// --- Block layouts (pure; what is written is exactly these bytes) ---------

[[nodiscard]] FcCommandBytes fcCommandBlockBytes(int id, int code);
[[nodiscard]] Fc2CommandBytes fc2CommandBlockBytes(int id, int code);
// FTP location: the dotted IPv4 address, the path and, when `withPort`, the
// port. 0; 114 when the address is no dotted IPv4 address (a module told
// FF FF FF FF would only fail its fetch minutes later); 4 when the path does
// not fit its field. Nothing is built on failure.
[[nodiscard]] int fcFtpInfoBytes(const std::string& serverAddress, const std::string& imagePath,
                                 bool withPort, int port, FcLongBytes& out);
// FTP account; 0, or 4 when the user or the password does not fit.
[[nodiscard]] int fcFtpCredentialBytes(const std::string& user, const SecureBuffer& password,
                                       FcLongBytes& out);
// The services block after switching the access flag; `readOk` false builds
// it anew from nothing.
[[nodiscard]] FcServicesBytes fcServicesAfter(const FcServicesBytes& read, bool readOk,
                                              bool enable);

// What GET_LOGIN_CREDENTIALS answers. Each field is read within its own
// bytes only; a field filled to its end without a zero is taken whole.
struct FcLoginInfo {
    std::string user;      // second generation
    SecureBuffer password; // second generation
    std::string imageDirectory;
};
void fcParseLoginInfo(const FcLongBytes& block, FcLoginInfo& out);

// --- Commands ---------------------------------------------------------------

[[nodiscard]] int fc_execCommand(bw_info_t* session, int bay, int id, int code);
[[nodiscard]] int fc2_execCommand(bw_info_t* session, int bay, int id, int code);
[[nodiscard]] int fc_get_previous_cmdID(bw_info_t* session, int bay, int* previousId);
[[nodiscard]] int fc2_get_previous_cmdID(bw_info_t* session, int bay, int* previousId);
// 0 once the module has taken the command: the id it shows moves away from
// the first non-zero id seen (whatever its status), or shows `id` with status
// 0. 81 after 60 reads 5 s apart.
[[nodiscard]] int fc_waitForModule(bw_info_t* session, int bay, int id);
[[nodiscard]] int fc_runCommand(bw_info_t* session, int bay, int code);
// Two attempts, each with a fresh id. An id equal to `reservedId` is passed
// over: a command waiting for its second send keeps its id, which must not
// come back to the module as the echo of another command (0, no id, reserves
// nothing).
[[nodiscard]] int fc2_runCommand(bw_info_t* session, int bay, int code, int reservedId = 0);
// 0 with the status of `id` once it is no longer running (still running when
// the 60 reads ran out: the caller must compare the status with 0); 130 (first
// generation) or 1 (second) with status 1 when the id was never seen.
[[nodiscard]] int fc_poll_command_complete_tmo(bw_info_t* session, int bay, int id, int* status);
[[nodiscard]] int fc2_poll_command_complete_tmo(bw_info_t* session, int bay, int id, int* status);
// Second generation: 0 once the module shows `id` with status 0; 81 after 60
// reads 5 s apart, whatever status it showed (logged).
[[nodiscard]] int fc_poll_for_commandComplete(bw_info_t* session, int bay, int id);
// GET_UPDATE_STATUS from `firstId` on, a new id each pass, until the status is
// not "running": 0 with it (compare with 0); 82 with status 1 after 180 passes.
[[nodiscard]] int fc2_execAndWait(bw_info_t* session, int bay, int firstId, int* status);

// --- Transfer settings --------------------------------------------------------

// First generation: the layout with port when `generatedPort`, else without.
[[nodiscard]] int set_firmwareLocation(bw_info_t* session, int bay, const std::string& serverAddress,
                                       const std::string& imagePath, int port, bool generatedPort);
// Second generation: always with port; 21 unless `generatedPort`.
[[nodiscard]] int fc_set_firmwareLocation(bw_info_t* session, int bay,
                                          const std::string& serverAddress,
                                          const std::string& imagePath, int port,
                                          bool generatedPort);
// The password is wiped on return, on every path.
[[nodiscard]] int set_ftpCredentials(bw_info_t* session, int bay, const std::string& user,
                                     SecureBuffer password);
[[nodiscard]] int fc_set_ftpCredentials(bw_info_t* session, int bay, const std::string& user,
                                        SecureBuffer password);
[[nodiscard]] int fc_get_image_directory(bw_info_t* session, int bay, std::string* directory);
[[nodiscard]] int fc2_get_scp_credentials(bw_info_t* session, int bay, std::string* user,
                                          SecureBuffer* password, std::string* directory);

// The FTP account and location handed to a module's FTP delivery.
struct TransferCredentials {
    std::string user;
    SecureBuffer password;
    std::string serverAddress; // as the module is to reach it
    std::string imagePath;
};

// The local IPv4 address through which `target` is reached, or "".
using LocalAddressLookup = std::function<std::string(const std::string& target)>;

// Fills the record; without a configured (or earlier) address asks `lookup`
// for the address of this host toward `target`. 0, or 114 when none is usable.
[[nodiscard]] int get_ftp_server_ip(TransferCredentials& record, const std::string& user,
                                    const std::string& configuredAddress,
                                    const std::string& imagePath, const std::string& target,
                                    const SecureBuffer& password, const LocalAddressLookup& lookup);

// --- Services and progress --------------------------------------------------

// Sets (enable 1) or clears (any other value) the access flag of block 18 and
// has the module apply it (MODIFY_SERVICES, always with id 1).
[[nodiscard]] int fc_modifyServices(bw_info_t* session, int bay, int enable);
// Takes each progress reading as it comes (the bay's record, for the status
// poll).
using FcProgressSink = std::function<void(int percent)>;

// Until the module reports 100 percent: 180 readings 5 s apart, then 230 with
// the last percentage in the output. Each reading also goes to `sink`.
[[nodiscard]] int fc_get_update_progress(bw_info_t* session, int bay, int* percent,
                                         const FcProgressSink& sink = {});
[[nodiscard]] int fc2_get_update_progress(bw_info_t* session, int bay, int* percent,
                                          const FcProgressSink& sink = {});
