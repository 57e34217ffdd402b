/*
 * Gathers what is known about the enclosure's domain into a DomainInfo. findDomain runs first
 * because the later steps depend on its outcome: `info.present` decides whether the rollback is
 * analysed and where the firmware version comes from. It may also correct the domain state held in
 * the context and in the primary enclosure, which lasts beyond the call. A step that fails ends
 * the run with its code, and `info` may then be partly filled.
 */
#include "Operations/DomainInformation.h"

#include "Enclosure/BayPosition.h"
#include "Enclosure/DomainChecks.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Package/DomainControl.h"
#include "ProcessServices.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <vector>
#include "EnclosureRecords.h"

namespace {

constexpr int resultZvmNotInitialised = 10;
constexpr int resultBwZvModeWrong = 227;

// Steps 2 to 4: the domain flag and the primary module's address.
int findDomain(DomainInfo& info, TavuContext& context, EnclosureInfo_t& primary, int forceFlags)
{
    // The flag is one bit of `forceFlags` and may be combined with others. It wins over a zvMode
    // of 1 and skips the address lookup, but leaves zvMode itself unchanged.
    const bool noDomain = (forceFlags & forceNoDomain) != 0;
    info.present = primary.zvMode == 1 && !noDomain;
    if (noDomain) {
        context.inZvDomain = false;
        return 0;
    }
    std::string address;
    if (getPrimaryZvmAddress(primary, address) == 0) {
        info.primaryAddress = address;
        // A primary address found while zvMode is not 1 is a contradiction and gives 227, with the
        // address already stored in `info`.
        return primary.zvMode == 1 ? 0 : resultBwZvModeWrong;
    }
    // Starts as true so that "no domain" has to be stated: only a check that succeeds and sets
    // this to false gets past the error below.
    bool domainPresent = true;
    if (checkDomainControlMode(primary, domainPresent) != 0 || domainPresent) {
        TAVU_LOG("Unable to determine the Primary ZVM IP address");
        return resultZvmNotInitialised;
    }
    TAVU_LOG("Domain is not present");
    info.present = false;
    primary.zvMode = 0;
    context.inZvDomain = false;
    return 0;
}

// Outside a domain: the firmware of the first present Ethernet module.
int firstEnetVersion(DomainInfo& info, TavuInterface& iface)
{
    std::vector<ModuleInfo> modules;
    if (const int result = iface.getModuleList(modules); result != 0) {
        TAVU_LOG("Failed to get the Module List");
        return result;
    }
    for (const ModuleInfo& module : modules) {
        // The first match in list order wins. Without one, `zvmVersion` stays as the caller passed
        // it and the result is still 0.
        if (module.presence == presencePresent && isEnetModuleType(module.moduleType)) {
            info.zvmVersion = module.currentFirmware.version;
            break;
        }
    }
    return 0;
}

} // namespace

int getDomainInfo(DomainInfo& info, TavuInterface& iface, int forceFlags)
{
    TavuContext* context = iface.context();
    TAVU_ASSERT(context != nullptr);
    if (context->bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context->bwInitialised) {
        return TAVU_BW_NOT_INITIALISED;
    }
    EnclosureInfo_t* primary = getPrimaryEnclosure(context->enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    if (const int result = findDomain(info, *context, *primary, forceFlags); result != 0) {
        return result;
    }
    if (info.present && context->zvmInitialised) {
        if (const int result = analyseRollback(info, *context, *primary); result != 0) {
            return result;
        }
    }
    if (const bw_info_t* session = primary->bwSession.get(); session != nullptr) {
        info.bwVlanEnabled = session->vlanEnabled.load() != 0;
        // The id is filled in only while the VLAN is enabled; otherwise the field keeps its
        // earlier value.
        if (info.bwVlanEnabled) {
            info.bwVlanId = session->vlanId.load();
        }
    }
    info.updateRunning = mutexExists(context->bwAddress);
    info.fipsMode = context->fipsMode;
    if (info.present) {
        info.domainName = context->zvDomainName;
        info.zvmVersion = context->zvmVersion;
    } else if (const int result = firstEnetVersion(info, iface); result != 0) {
        return result;
    }
    if (context->zvmInitialised) {
        if (const int result = getStackingLinks(info, info.primaryAddress, context->zvmUser,
                                                SecureBuffer(context->zvmPassword.c_str()));
            result != 0) {
            TAVU_LOG("Failed to get the Stacking links Status");
            return result;
        }
    }
    return 0;
}
