// The update engine's log lines: those of the enclosure core about a module,
// an enclosure and a result code, and the check of a Fibre Channel thread's
// module.
#pragma once

#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleLog.h"
#include "EnclosureRecords.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <string>

// The check a Fibre Channel thread makes of its module before it starts: an
// enclosure, and a bay number within it; 0, or the logged failure.
inline int checkFcModuleBay(const EnclosureInfo_t* enclosure, int bayNumber)
{
    if (enclosure == nullptr) {
        TAVU_LOG("Enclosure pointer is NULL!");
        return TAVU_INVALID_PARAMETER;
    }
    if (!isBayOfEnclosure(*enclosure, bayNumber)) {
        logBay(*enclosure, bayNumber, "Invalid bay number");
        return TAVU_INVALID_PARAMETER;
    }
    return 0;
}
