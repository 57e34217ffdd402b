/*
 * Decides from the enclosure's recorded mode, and if needed one live query to a module, whether a
 * domain is present.
 */
#include "Package/DomainControl.h"

#include "ModuleModels.h"
#include "ZvmWrap.h"
#include "EnclosureRecords.h"

namespace {

constexpr int underDomainControl = 1;
// The domain manager's control mode "MODE-POTENTIAL-LOCAL": a domain that
// has not been formed.
constexpr int modePotentialLocal = 4;

} // namespace

int checkDomainControlMode(const EnclosureInfo_t& enclosure, bool& domainPresent)
{
    domainPresent = true;
    if (enclosure.zvMode != underDomainControl) {
        domainPresent = false;
        return 0;
    }
    for (int index = 0; index < enclosure.bayCount; ++index) {
        // Presence is read from the record itself, so even an empty bay needs one.
        const BayInfo_t& bay = *enclosure.bays.at(static_cast<std::size_t>(index));
        if (!isEthernetModuleType(bay.moduleType) || bay.presence != presencePresent ||
            bay.powerState != powerOn) {
            continue;
        }
        int mode = -1;
        if (fw_zvm_get_DomainMode(bay.moduleAddress, mode) == 0 && mode == modePotentialLocal) {
            domainPresent = false;
        }
        // Leaves the loop even after a failed query, so no later bay is asked instead.
        break;
    }
    return 0;
}
