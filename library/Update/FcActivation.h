// Activation of one Fibre Channel module (ZV-FC, ZV-FC2, ZV-FC3): the module
// is reset so that it boots the image its update put onto it, is given time
// to come back, and must then report exactly the version and build of the
// package image of its type.
//
// It runs as the module's activation thread of a group (the group's thread
// holds the module lock around it) or directly on the caller's thread.
#pragma once

#include "EnclosureRecords.h"
#include "FcChannel.h"

#include <chrono>
#include <cstdint>
#include <string>

struct bw_info_t;

// Reset modes: the ZV-FC's soft (code 11) and hard (code 2) reset, the
// second generation's reset types 2 (hard) and 3 (soft).
inline constexpr int fcResetModeSoft = 1;
inline constexpr int fcResetModeHard = 2;
inline constexpr int fc2ResetModeSoft = 3;

// The activation's counts and pauses: the command id read before a reset
// (after a first pause, with a pause after each failed read), the reset's
// attempts, the version polls and their pause, and the second generation's
// pauses after sending its reset and after the reset was taken.
inline constexpr int fcaIdReads = 5;
inline constexpr int fcaResetAttempts = 2;
inline constexpr int fcaVersionPolls = 60;
inline constexpr std::uint32_t fcaBeforeResetMs = 5000;
inline constexpr std::uint32_t fcaIdRetryMs = 2000;
inline constexpr std::uint32_t fcaVersionPollMs = 5000;
inline constexpr std::uint32_t fcaFc2ResetSettleMs = 30000;
inline constexpr std::uint32_t fcaFc2SettleMs = 300000;

// The longest a ZV-FC2 (or ZV-FC3) activation waits when every count of its
// steps is spent, the longest of all activations: its reset (the id reads,
// then per attempt the pause, a completion poll and sixty version polls),
// the settle time, sixty version polls and the final status command. Each
// version poll runs GET_MODULE_STATUS, whose attempts each poll to their
// limit. The Bayward exchanges of the polls come on top.
namespace fca_longest {
using Ms = std::chrono::milliseconds;
inline constexpr Ms commandPoll{static_cast<Ms::rep>(fcPollPasses) * fcPollPauseMs};
inline constexpr Ms statusCommand = fc2CommandAttempts * commandPoll;
inline constexpr Ms versionPolls = fcaVersionPolls * (statusCommand + Ms{fcaVersionPollMs});
inline constexpr Ms resetAttempt = Ms{fcaFc2ResetSettleMs} + commandPoll + versionPolls;
inline constexpr Ms reset =
    Ms{fcaBeforeResetMs} + fcaIdReads * Ms{fcaIdRetryMs} + fcaResetAttempts * resetAttempt;
} // namespace fca_longest
inline constexpr std::chrono::milliseconds fc2ActivationLongest =
    fca_longest::reset + std::chrono::milliseconds{fcaFc2SettleMs} + fca_longest::versionPolls +
    fca_longest::commandPoll;

// The direct road: checks the record (4 no enclosure, a bay outside it, no
// Bayward session), takes the module lock (waiting for another thread of the
// module no longer than a stopped thread is given to end: 1, logged),
// activates, stores the result in context->result and gives the lock up.
// Returns the result code (see zvfcActivationBody). A null context is the
// fatal assertion.
int zvfcActivateFwThread(ModuleUpdateContext* context);

// The body of a group's activation thread (ActivationBodies::fc). Stores the
// result code: 0 activated and verified; 4 no enclosure, a bay outside it or
// no Bayward session; 117 no image awaits activation; 119 the module is not
// accessible; 17 not a Fibre Channel type; otherwise the activation's code
// (131 the version never matched, 132 the reset or the final read failed,
// 130 a second-generation reset not completed, the channel's codes). On a
// failure the bay's update_result is 1 and its progress -1. The module is
// read into a local record and the outcome copied into its bay in one step
// under the enclosure's lock; nothing reaches the bay of a thread asked to
// stop.
void zvfcActivationBody(ModuleUpdateContext& context);

// The package version a module must report: the image's VersionID, a blank
// and its BuildID; empty without an image of that type (never matched).
[[nodiscard]] std::string fcExpectedVersion(const std::vector<PackageComponent>* images,
                                            int moduleType);

// ZV-FC: reset (mode 1 soft, 2 hard), settle, then up to 60 version reads
// 5 s apart until the module reports `expectedVersion`. 0; 144 another mode;
// 17 not a ZV-FC; the reset's code; 131 never matched; 132 the final read
// failed. A verified module: progress 100, imageApplied cleared, rebooted
// set, firmwareVersion re-read.
[[nodiscard]] int activateFcModule(bw_info_t* session, BayInfo_t& bay,
                                   const std::string& expectedVersion, int bayNumber,
                                   int resetMode);
// ZV-FC2 and ZV-FC3: reset (mode 2 hard, 3 soft), 300 s, then up to 60
// polls of the module status and version. As above; 132 also when the
// reset failed; the channel's codes of the final status read.
[[nodiscard]] int activateFc2Module(bw_info_t* session, const std::string& expectedVersion,
                                    int bayNumber, BayInfo_t& bay, int resetMode);

// Sends the first generation's RESET (`commandCode` 11 or 2) with the next
// id, twice at most, and waits for it. 0 once sent and waited for, whatever
// the status (the version poll decides); the previous-id read's or the
// command's code. `status` gets the completion status (0 completed).
[[nodiscard]] int fc_hotResetModule(bw_info_t* session, int bayNumber, int commandCode,
                                    int* status);
// The second generation's RESET (`resetType` 2 or 3), twice at most with the
// same id: 0 when completed, or when the module already reports
// `expectedVersion`; 130 when the module did not complete it; the
// previous-id read's or the command's code.
[[nodiscard]] int fc_resetModule(bw_info_t* session, int bayNumber,
                                 const std::string& expectedVersion, int resetType, int* status);
