// The waits that keep a domain alive while its modules restart into new
// firmware: a valid configuration checkpoint, a forced failover to the
// backup module, and the domain manager answering again on every module.
// Every pause goes through the clock; every wait is bounded and reports its
// time-out as a failure.
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureRecords.h"
#include "SecureBuffer.h"

#include <functional>
#include <string>

inline constexpr int checkpointRetryAttempts = 180;
inline constexpr int checkpointRetryPauseSeconds = 30;
inline constexpr int checkpointWaitAttempts = 90;
inline constexpr int failoverBayReadings = 30;
inline constexpr int failoverBayPauseSeconds = 10;
inline constexpr int recoveryQuestions = 36;
inline constexpr int recoveryPauseSeconds = 5;

// The update engine's configuration-sync check over the run's enclosures
// (0 = in sync), handed in by the caller that owns it.
using ConfigSyncCheck = std::function<int(const EnclosureList& enclosures, bool oddSide)>;

// One validation of the checkpoint kept by the module at bay index `index`
// (the primary): 0 valid or not needed; 1 the module says not valid; 4 bad
// bay; 52 no session; the domain manager's 93/94 or call failure.
[[nodiscard]] int validateCheckpoint(EnclosureInfo_t* enclosure, int index, unsigned updateFlags,
                                     const std::string& zvmUser, bool oddSide,
                                     const SecureBuffer& zvmPassword);

// validateCheckpoint (gate clear) up to checkpointRetryAttempts times, a
// pause after each failure; the last code after the last. The flags and the
// domain credentials are the run's.
[[nodiscard]] int validateCheckpointWithRetry(int index, EnclosureInfo_t* enclosure,
                                              unsigned updateFlags, const std::string& zvmUser,
                                              const SecureBuffer& zvmPassword);

// Up to checkpointWaitAttempts rounds of the checkpoint, the configuration
// sync and the enclosure import, pausing budget / 90 seconds after a round
// that fails. 0, or the code of the step that failed last.
[[nodiscard]] int waitForCheckpoint(int budgetSeconds, int index, const EnclosureList& enclosures,
                                    unsigned updateFlags, const std::string& zvmUser, bool oddSide,
                                    const SecureBuffer& zvmPassword,
                                    const ConfigSyncCheck& configSync);

// Moves the primary role from bay index `index` to its partner. 0 (also when
// there is no backup to move to); 4; 125; 126; 220; a bay reading's code.
[[nodiscard]] int forceFailover(int index, EnclosureInfo_t* enclosure);

// Waits for the domain manager of every Ethernet module in contact (or
// restarted) to answer. 0, or 1 when some module stayed silent.
[[nodiscard]] int waitForDomainRecovery(const EnclosureList& enclosures);

// Copies the primary module's revision into `version` (unchanged when no
// primary is known). Always 0.
[[nodiscard]] int getPrimaryZvmFwVersion(const EnclosureInfo_t* enclosure, std::string& version);

// `compatible` = the module may join the configuration of a primary on
// `primaryVersion`. Always 0.
[[nodiscard]] int checkFwCompatibility(const BayInfo_t& bay,
                                       const EnclosureInfo_t* primaryEnclosure, bool& compatible,
                                       const EnclosureInfo_t* enclosure,
                                       const std::string& primaryVersion);
