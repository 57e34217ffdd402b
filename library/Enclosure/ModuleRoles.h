// Domain-manager roles of the Ethernet modules: forcing a pair to slave
// before its primary is updated, setting it back to auto at activation and
// waiting, on the clock, until the roles come back.
#pragma once

#include "Enclosure/BayPosition.h"
#include "EnclosureRecords.h"
#include "ModuleAccess/TavuSsh.h"

// Role waits: readings and the pause after each one that misses.
inline constexpr int roleWaitReadings = 10;
inline constexpr int roleWaitPauseSeconds = 30;

// A pause of whole seconds on the clock.
void pauseSeconds(int seconds);

// "slave", "auto", "primary", "backup", "unintegrated", else "unknown".
[[nodiscard]] const char* zvmModeName(int mode);

// `isAuto` = the module's configured role is exactly "auto". 0; 52 when no
// session came up; the property read's code.
[[nodiscard]] int get_zvm_mode(BayInfo_t* bay, bool* isAuto);

// Forces bay `bayNumber` and its partner to slave; `partnerWasAuto` tells
// whether the partner was configured auto. A failure on the bay itself is
// only logged; an absent partner is no error.
[[nodiscard]] int setModuleSlaveMode(EnclosureInfo_t& enclosure, int bayNumber,
                                     bool& partnerWasAuto, unsigned updateFlags);

// Which module of the pair of bay index `index` is set to auto first (to
// become the primary) and which second: bay `index` first, unless it is the
// even bay and its odd partner is present, powered on and runs the same
// firmware.
void autoRoleOrder(const EnclosureInfo_t& enclosure, int index, BayPosition& first,
                   BayPosition& second);

// Sets the pair of bay index `index` back to auto and waits for its primary,
// then its backup (when the enclosure is domain-managed). Bay `index` goes
// first in autoRoleOrder's order, or when it reads primary now.
[[nodiscard]] int setBayAutoAndWaitForRole(EnclosureInfo_t& enclosure, int index);

// Re-reads bay index `index` until its role is `expected`: 0; 4 for a bad
// index; the reading's code; 139 after roleWaitReadings misses.
[[nodiscard]] int waitForModuleState(EnclosureInfo_t& enclosure, int index, int expected);
