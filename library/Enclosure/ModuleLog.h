// The log lines about one module ("[serial:bay] text"), about one enclosure
// ("[serial] text") and about a result code ("ErrorCode :%d  Error :%s", the
// code and its text from the error table). The enclosure core writes them,
// and the update engine with it.
#pragma once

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
