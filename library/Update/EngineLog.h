// The update engine's log lines about one module ("[serial:bay] text") and
// about one enclosure ("[serial] text").
#pragma once

#include "EnclosureRecords.h"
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
