/*
 * Decides whether an enclosure is the primary one of its domain and records the answer in its
 * `primary` flag. Outside a domain it is primary at once. Inside one, the first usable Ethernet
 * module in bay order is asked for its control mode, and that one answer settles the matter.
 */
#include "Enclosure/BayPosition.h"
#include "Enclosure/ModuleIdentity.h"
#include "Operations/LibraryStartup.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

namespace {

constexpr int resultNotPrimaryInDomain = 84;
constexpr int presencePresent = 3;
constexpr int powerOn = 2;
// The domain manager's control mode of an enclosure that joined another's
// domain.
constexpr int controlModeSubordinate = 2;

} // namespace

int checkDomainConfiguration(EnclosureInfo_t& enclosure)
{
    if (enclosure.zvMode != 1) {
        enclosure.primary = true;
        TAVU_LOG("No domain configuration present");
        return 0;
    }
    for (int bayNumber = 1; bayNumber <= enclosure.bayCount; ++bayNumber) {
        const BayInfo_t* bay = bayByNumber(enclosure, bayNumber);
        if (bay == nullptr || !isEnetModuleType(bay->moduleType) ||
            bay->presence != presencePresent || bay->powerState != powerOn) {
            continue;
        }
        TAVU_LOG("Domain configuration is present");
        int mode = 0;
        // A failed query ends the check with the query's own code: `primary` keeps its earlier
        // value and no later bay is tried.
        if (const int result = fw_zvm_get_DomainMode(bay->moduleAddress, mode); result != 0) {
            return result;
        }
        if (mode == controlModeSubordinate) {
            enclosure.primary = false;
            TAVU_LOG("This is a subordinate enclosure");
            return resultNotPrimaryInDomain;
        }
        enclosure.primary = true;
        TAVU_LOG("This is primary enclosure");
        return 0;
    }
    // No module can be asked: nothing speaks against this enclosure.
    enclosure.primary = true;
    return 0;
}
