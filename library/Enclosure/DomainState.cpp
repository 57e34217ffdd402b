/*
 * Settles two questions about a ZV domain: whether an enclosure runs it, and whether the Bayward's
 * claim that it exists holds. The first is put to the enclosure's own Ethernet modules and ends in
 * the primary flag. The second is put to one manager address and ends in zvMode of the enclosure
 * that getPrimaryEnclosure picks. Failed queries are weighed differently: the first counts them in
 * favour of primary, the second drops or keeps the claim.
 */
#include "Enclosure/DomainState.h"

#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/MultiEnclosure.h"
#include "TavuLog.h"
#include "ZvmWrap/ZvmWrap.h"

#include <algorithm>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {


// The two numbers are on different scales: bwMode is the zvMode claim, where 1 means in a domain,
// and zvmMode is a ZvDomainControlMode. "BW = 0. ZVM = 0" is therefore a real difference, because
// 0 from the manager is ZV_MODE_MASTER_LOCAL.
void warnModesDiffer(int bwMode, int zvmMode)
{
    TAVU_LOG("WARNING: BW's ZVM Mode, and ZVM's Domain State differ. BW = %d. ZVM = %d", bwMode,
             zvmMode);
}

} // namespace

int checkDomainConfiguration(EnclosureInfo_t& enclosure)
{
    if (enclosure.zvMode != 1) {
        enclosure.primary = true;
        TAVU_LOG("No domain configuration present");
        return 0;
    }
    // Tells "every module asked said slave" apart from "no module could be asked"; only the former
    // may clear the primary flag.
    bool subordinate = false;
    // Never past the record table, whatever count the Bayward reported.
    const int last = std::min(enclosure.bayCount, maxInterconnectBays);
    for (int bayNumber = 1; bayNumber <= last; ++bayNumber) {
        const BayInfo_t* bay = enclosure.bays[static_cast<std::size_t>(bayNumber - 1)].get();
        if (bay == nullptr || !isEnetModuleType(bay->moduleType) ||
            bay->presence != presencePresent || bay->powerState != powerOn) {
            continue;
        }
        TAVU_LOG("Domain configuration is present");
        // A query that fails leaves the mode at a value that counts as
        // primary: an unreachable manager must not make the enclosure
        // subordinate.
        int mode = ZV_MODE_UNKNOWN;
        (void)fw_zvm_get_DomainMode(bay->moduleAddress, mode);
        // One answer other than slave settles it and later bays are not asked. With answers 2, 2
        // and 0 from three modules, the third makes the enclosure primary.
        if (mode != ZV_MODE_SLAVE) {
            enclosure.primary = true;
            TAVU_LOG("This is primary enclosure");
            return 0;
        }
        subordinate = true;
    }
    if (subordinate) {
        enclosure.primary = false;
        TAVU_LOG("This is a subordinate enclosure");
        return TAVU_NOT_PRIMARY_IN_DOMAIN;
    }
    return 0;
}

int checkZvmDomainState(TavuContext& context, const std::string& zvmAddress,
                        const std::string& user, SecureBuffer password)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    int mode = ZV_MODE_UNKNOWN;
    const int query = fw_zvm_get_DomainMode(zvmAddress, mode);
    // With a claim of 1 the query's own code is not returned: a failure or mode 4 resets the claim
    // to 0, and the detection runs either way and gives the result.
    if (primary->zvMode == 1) {
        if (query != 0) {
            TAVU_LOG("Got error communicating with Zevrin.");
            primary->zvMode = 0;
        } else if (mode == ZV_MODE_POTENTIAL_LOCAL) {
            warnModesDiffer(1, mode);
            primary->zvMode = 0;
        }
        return detectZvmDomainMode(context, user, std::move(password));
    }
    if (query != 0) {
        TAVU_LOG("Got error communicating with Zevrin.");
        return query;
    }
    // Every mode except 4 counts as an existing domain here, ZV_MODE_UNKNOWN included. The claim
    // is raised to 1 without running the detection.
    if (mode != ZV_MODE_POTENTIAL_LOCAL) {
        warnModesDiffer(primary->zvMode, mode);
        primary->zvMode = 1;
    }
    return 0;
}

// Reads into a local string first, so `version` keeps its old value when 1 is returned.
int getZvmEndpointInfo(const std::string& zvmAddress, std::string& version)
{
    std::string answer;
    if (fw_zvm_get_FirmwareVersion(zvmAddress, answer) != 0 || answer.empty()) {
        return 1;
    }
    version = answer;
    TAVU_LOG("ZVM IP Address: %s", zvmAddress.c_str());
    TAVU_LOG("ZVM Firmware Version: %s", version.c_str());
    return 0;
}
