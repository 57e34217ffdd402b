// Module identity and type predicates: the ModuleId that names a module in
// lists, selections and reports, the way back from a ModuleId to its bay,
// the kinds of ModuleType, presence and the management port.
#pragma once

#include "ApiRecords.h"
#include "EnclosureRecords.h"
#include "TavuContext.h"

#include <memory>
#include <string>
#include <vector>

// The enclosure lists the library keeps: the context's (owning) and the update
// monitor's copy (borrowed). Both are read in order; null entries are skipped.
// Shared: the threads of an update run keep the enclosures they work on.
using OwnedEnclosureList = std::vector<std::shared_ptr<EnclosureInfo_t>>;
using EnclosureList = std::vector<EnclosureInfo_t*>;

// "SERIAL:BAY"; empty when the serial is empty or the bay is outside 1 to 8.
[[nodiscard]] std::string makeModuleId(const std::string& serialNumber, int bayNumber);

// The bay a ModuleId names: the enclosure found by findEnclosureBySerial and
// the bay number read as toUnsigned reads it (a leading 0 is octal, anything
// but digits is 0). Null when no enclosure matches or the bay is outside 1 to
// the enclosure's bayCount, or its slot is empty.
[[nodiscard]] BayInfo_t* findBayByModuleId(const std::string& moduleId,
                                           const OwnedEnclosureList& enclosures);
[[nodiscard]] BayInfo_t* findBayByModuleId(const std::string& moduleId,
                                           const EnclosureList& enclosures);

// The first enclosure in list order whose primary flag is set; null when none.
[[nodiscard]] EnclosureInfo_t* getPrimaryEnclosure(const OwnedEnclosureList& enclosures);
[[nodiscard]] EnclosureInfo_t* getPrimaryEnclosure(const EnclosureList& enclosures);

[[nodiscard]] constexpr bool isZvFc(int type)
{
    return type == MODULE_TYPE_ZV_FC;
}
[[nodiscard]] constexpr bool isZvFc2(int type)
{
    return type == MODULE_TYPE_ZV_FC2;
}
[[nodiscard]] constexpr bool isZvFc3(int type)
{
    return type == MODULE_TYPE_ZV_FC3;
}
[[nodiscard]] constexpr bool isFc2OrFc3ModuleType(int type)
{
    return isZvFc2(type) || isZvFc3(type);
}
[[nodiscard]] constexpr bool isFcModuleType(int type)
{
    return isZvFc(type) || isZvFc2(type) || isZvFc3(type);
}
[[nodiscard]] constexpr bool isEnetModuleType(int type)
{
    return type == MODULE_TYPE_ZV_ENET || type == MODULE_TYPE_ZV_ENETFCOE ||
           type == MODULE_TYPE_ZV_RACK || type == MODULE_TYPE_ZV_G2ENET ||
           type == MODULE_TYPE_ZV_G2ENETFCOE;
}

// True when the Bayward reports the bay's module PRESENT (3). A null bay is
// logged ("bay is null!!") and answers false.
[[nodiscard]] bool isModulePresent(const BayInfo_t* bay);

// The module's management port: 22 for Ethernet kinds; ZV-FC 21, or 22 from
// firmware 2.0; ZV-FC2 and ZV-FC3 443. 0 with the port, or 17 (logged with
// the part number) for any other type, the port untouched.
[[nodiscard]] int getModulePortNumber(const ModuleInfo& module, int& port);
[[nodiscard]] int getBayPortNumber(const BayInfo_t& bay, int& port);

// Marks every bay of the enclosures whose module is of `type` and
// whose image waits for activation as updated successfully (its update
// context's result 0), for the modules the manual activation order leaves to
// the operator. A module whose update failed keeps its result; bays without
// a record or without an update context are passed over.
void clearModuleResults(const EnclosureList& enclosures, int type);
