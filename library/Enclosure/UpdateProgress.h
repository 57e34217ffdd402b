// How far an update run has come: per module (read from an Ethernet module,
// or the value a Fibre Channel module's update thread keeps), per enclosure,
// and over the enclosures of a domain.
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureRecords.h"

// `progress` = the module's progress in percent, or -1 for a module that is
// not in the update or could not be read. 0; 52 when no SSH session came up
// (counted in failedAttempts); a failed read's code.
[[nodiscard]] int getModuleUpdateProgress(BayInfo_t& bay, int& progress);

// `percent` = up to 10 for the share of started bays past their transfer,
// plus 0.9 times the lowest module progress (0 to 90).
void getEnclosureUpdatePercent(EnclosureInfo_t& enclosure, int& percent);

// The mean updatePercent of the records that hold an enclosure (a read
// serial number); the empty slots of the list do not pull it down. 0 when
// none does.
[[nodiscard]] int averageEnclosureUpdatePercent(const OwnedEnclosureList& enclosures);
