// The log lines about one module ("[serial:bay] text"), about one enclosure
// ("[serial] text") and about a result code ("ErrorCode :%d  Error :%s", the
// code and its text from the error table).
#pragma once

#include "Enclosure/BayPosition.h"
#include "EnclosureRecords.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <string>

inline void logBay(const EnclosureInfo_t& enclosure, int bayNumber, const std::string& text)
{
    TAVU_LOG("[%s:%d] %s", enclosure.serialNumber.c_str(), bayNumber, text.c_str());
}

inline void logEnclosure(const EnclosureInfo_t& enclosure, const std::string& text)
{
    TAVU_LOG("[%s] %s", enclosure.serialNumber.c_str(), text.c_str());
}

inline void logErrorCode(int code)
{
    TAVU_LOG("ErrorCode :%d  Error :%s", code, tavuErrorText(code).c_str());
}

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
