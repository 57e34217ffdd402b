// Switching an interconnect module's power through the Bayward, and
// resetting the domain manager by sending its primary module to the
// subordinate role and back to auto.
#pragma once

#include "TavuContext.h"

#include <cstdint>

// Power operations, as the Bayward's power enumeration numbers them.
enum ModulePowerOperation : int {
    MODULE_POWER_ON = 2,
    MODULE_POWER_OFF = 3,
    MODULE_POWER_REBOOT = 5,
};

// The pause between the two role changes of a reset.
inline constexpr std::uint32_t zvmResetPauseMs = 15000;

// Switches the power of bay `bayNumber` of the context's first enclosure,
// after reading the bay afresh (the new record replaces the old). 0; 4 for a
// bay outside 1 to 8 or an unknown operation; 1 when the bay cannot be
// read; 119 when no module is present; 233 when it already has the power
// state asked for; or the Bayward's code.
[[nodiscard]] int setModulePower(TavuContext& context, int bayNumber, int operation);

// Resets the domain manager on the primary enclosure's first Ethernet module
// in the primary role. 0; 85 without a primary enclosure; 150 without such a
// module; 88 when it could not be read; 214 or 215 when the subordinate or
// the auto role could not be set.
[[nodiscard]] int resetZvm(TavuContext& context);
