/*
 * Finds enclosures by index or serial number, and the module position and address through which an
 * enclosure's domain is run. The primary search has two stages: listPrimaryModuleCandidates picks
 * bays from the stored records without any query, then findPrimaryZvm asks those modules over the
 * network. getPrimaryZvmAddress joins the two and falls back to a position from the records when
 * nobody is confirmed. The bay records must therefore be filled before any of the primary lookups.
 */
#include "Enclosure/EnclosureLookup.h"

#include "StringUtil.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "ZvmWrap.h"

#include <mutex>
#include "EnclosureRecords.h"
#include "TavuErrors.h"

namespace {

constexpr int resultNotImported = 86;
constexpr int resultNoEnetModules = 228;
constexpr int resultNoDomain = 235;
// The update engine's runStage while the enclosure's modules are activated.
constexpr int runStageActivating = 3;

// One body for both list types; `&*` turns whichever pointer the list holds into a plain one,
// which the caller does not own.
template <typename List>
EnclosureInfo_t* bySerial(const List& enclosures, const std::string& serialNumber)
{
    // Without this, an enclosure whose serial number is still empty would match an empty search
    // text.
    if (serialNumber.empty()) {
        return nullptr;
    }
    for (const auto& enclosure : enclosures) {
        if (enclosure != nullptr && enclosure->bwSession != nullptr &&
            equalsIgnoreCase(enclosure->serialNumber, serialNumber)) {
            return &*enclosure;
        }
    }
    return nullptr;
}

std::string sessionAddress(const EnclosureInfo_t& enclosure)
{
    return enclosure.bwSession == nullptr ? std::string() : bwAddress(enclosure.bwSession.get());
}

// The address that runs the domain, as the module at `moduleAddress` sees it
// and as that address confirms itself; empty when not confirmed.
std::string confirmedPrimary(const std::string& moduleAddress)
{
    // Follows a single hop. If the module names address B, B is asked too, and B counts only when
    // it names B. If B names C or does not answer, the result is empty and C is not tried. The
    // addresses are compared as exact text.
    std::string named;
    if (moduleAddress.empty() || fw_zvm_get_DomainControlMode(moduleAddress, named) != 0 ||
        named.empty()) {
        return {};
    }
    std::string confirmed;
    if (fw_zvm_get_DomainControlMode(named, confirmed) != 0 || confirmed != named) {
        return {};
    }
    return named;
}

} // namespace

int getEnclosure(TavuContext* context, int index, EnclosureInfo_t*& enclosure)
{
    TAVU_ASSERT(context != nullptr);
    enclosure = nullptr;
    if (index < 0 || static_cast<std::size_t>(index) >= context->enclosures.size()) {
        return TAVU_INVALID_PARAMETER;
    }
    // An empty slot in the list also yields 0, so callers have to check the pointer as well as the
    // result.
    enclosure = context->enclosures[static_cast<std::size_t>(index)].get();
    return 0;
}

EnclosureInfo_t* findEnclosureBySerial(const OwnedEnclosureList& enclosures,
                                       const std::string& serialNumber)
{
    return bySerial(enclosures, serialNumber);
}

EnclosureInfo_t* findEnclosureBySerial(const EnclosureList& enclosures,
                                       const std::string& serialNumber)
{
    return bySerial(enclosures, serialNumber);
}

int checkImportedPrimaryEnclosure(const EnclosureInfo_t& enclosure)
{
    if (enclosure.zvMode != 1) {
        TAVU_LOG("Enclosure is not imported");
        return resultNotImported;
    }
    // Relies on the role stored in each bay record; no module is asked, so the answer is as old as
    // those records.
    for (int bayNumber = 1; bayNumber <= enclosure.bayCount; ++bayNumber) {
        const BayInfo_t* bay = bayAt(enclosure, BayPosition::fromBayNumber(bayNumber));
        if (bay != nullptr && bay->zvmMode == ZVM_MODE_PRIMARY) {
            return 0;
        }
    }
    return TAVU_NOT_PRIMARY_IN_DOMAIN;
}

PrimaryModuleCandidates listPrimaryModuleCandidates(const EnclosureInfo_t& enclosure)
{
    PrimaryModuleCandidates found;
    for (int bayNumber = 1; bayNumber <= enclosure.bayCount; ++bayNumber) {
        const BayPosition position = BayPosition::fromBayNumber(bayNumber);
        const BayInfo_t* bay = bayAt(enclosure, position);
        if (bay == nullptr || bay->presence == presenceAbsent ||
            !isEnetModuleType(bay->moduleType)) {
            continue;
        }
        // Set once, by the lowest bay that qualifies, whatever its role. With a standby module in
        // bay 1 and a primary one in bay 2, firstEnetModule is bay 1 and candidates holds bay 2.
        if (!found.firstEnetModule.valid()) {
            found.firstEnetModule = position;
        }
        if (bay->zvmMode == ZVM_MODE_PRIMARY) {
            found.candidates.push_back(position);
        }
    }
    return found;
}

int findPrimaryZvm(const EnclosureInfo_t& enclosure, const std::vector<BayPosition>& candidates,
                   std::string& address, std::size_t& place)
{
    // The first confirmed candidate ends the search. `place` is an index into `candidates`, not a
    // bay number: for bays 3 and 5, with only bay 5 confirmed, it is 1.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const BayInfo_t* bay = bayAt(enclosure, candidates[i]);
        if (bay == nullptr) {
            continue;
        }
        std::string primary = confirmedPrimary(bay->moduleAddress);
        if (!primary.empty()) {
            TAVU_LOG("Primary ZVM Found at : %s", primary.c_str());
            address = std::move(primary);
            place = i;
            return 0;
        }
    }
    return resultNoDomain;
}

int getPrimaryZvmAddress(EnclosureInfo_t& enclosure, std::string& address)
{
    // Clears the positions of an earlier search first, since the rack manager path returns without
    // setting any.
    setPrimaryModulePosition(enclosure, BayPosition());
    if (enclosure.enclosureType == ENCLOSURE_TYPE_RACK_MANAGER) {
        address = sessionAddress(enclosure);
        return 0;
    }
    const PrimaryModuleCandidates found = listPrimaryModuleCandidates(enclosure);
    std::size_t place = 0;
    if (findPrimaryZvm(enclosure, found.candidates, address, place) == 0) {
        // Records the candidate whose answer was confirmed; the address is the one it named, which
        // need not be its own.
        setPrimaryModulePosition(enclosure, found.candidates[place]);
        return 0;
    }
    TAVU_LOG("ZVM Domain is not present");
    // While modules are activated outside a domain, the stored primary role does not decide the
    // choice. With candidate bay 2 and first Ethernet module bay 1, bay 1 is chosen then, and bay
    // 2 otherwise.
    const bool activatingOutsideDomain =
        enclosure.zvMode != 1 && enclosure.runStage.load() == runStageActivating;
    BayPosition chosen = found.firstEnetModule;
    if (!found.candidates.empty() && !activatingOutsideDomain) {
        chosen = found.candidates.front();
    }
    setPrimaryModulePosition(enclosure, chosen);
    // Every candidate is also an Ethernet module that is not absent, so an invalid choice means
    // that the enclosure has none.
    if (!chosen.valid()) {
        TAVU_LOG("Domain does not have any Enet Modules");
        return resultNoEnetModules;
    }
    return resultNoDomain;
}
