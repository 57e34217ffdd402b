// Whether the domain manager has configured the Ethernet modules of a run's
// enclosures: the check that the waits between activation steps repeat
// (waitForCheckpoint's ConfigSyncCheck) until the domain has taken back every
// module it can take.
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureRecords.h"

// With `oddSide` only the bays 1, 3, 5, 7 (up to each bay count) are
// examined, else every bay. An examined bay is one with a record whose
// module is present, powered on, Ethernet and in contact; it is read afresh.
// 0 when every examined module is configured, or is unconfigured but
// incompatible with the primary domain manager's firmware (it will never be
// configured); 99 at the first compatible unconfigured module; 85 no primary
// enclosure (so also for an empty list); or getModuleConfigState's code.
[[nodiscard]] int checkZvmConfigSync(const EnclosureList& enclosures, bool oddSide);

// The same for one enclosure, the primary domain manager's version taken
// from `primaryEnclosure`. 0; 99; 150 when that version is not known (no
// module can be judged, so the enclosure does not count as in sync); the
// code of a module's reading.
[[nodiscard]] int getModuleConfigState(const EnclosureInfo_t* primaryEnclosure,
                                       EnclosureInfo_t* enclosure, bool oddSide);
