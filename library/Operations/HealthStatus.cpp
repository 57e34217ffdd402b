/*
 * Turns the state of the modules and of the domain into a list of readable problems and one health
 * code. getHealthStatus gathers the input in order, session check, module list with reachability,
 * domain information, and stops at the first failure. appendHealthEntries then joins the text
 * pieces of the helpers for each module. Each piece ends with a comma, so pieces can be chained,
 * and the last comma is cut when the entry is recorded.
 */
#include "Operations/HealthStatus.h"

#include "Enclosure/ModuleIdentity.h"
#include "Operations/DomainInformation.h"
#include "TavuContext.h"
#include "TavuErrors.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <array>
#include <string>

namespace {

constexpr int zvmConfigurationUnread = 98;

// The power part of a module's problems; empty for a module that is on. A
// value outside the Bayward's range is unknown, whatever its sign.
std::string powerProblem(int powerState)
{
    switch (powerState) {
    case 0:
        return "Power: No Op,";
    case powerOn:
        return "";
    case 3:
        return "Power: Off,";
    case 4:
        return "Power: Staged Off,";
    case 5:
        return "Power: Reboot,";
    default:
        return "Power: Unknown,";
    }
}

// The operational-status part, in the Bayward's order of status names.
std::string statusProblem(int status)
{
    // The status value is the index, so the empty slot at 2 must stay to keep later names in
    // place: 3 gives "Health: Degraded,".
    static const std::array<const char*, 21> names = {
        "Unknown",
        "Other",
        "",
        "Degraded",
        "Stressed",
        "Predictive Failure",
        "Error",
        "Non Recoverable Error",
        "Starting",
        "Stopping",
        "Stopped",
        "In Service",
        "No Contact",
        "Lost Communication",
        "Aborted",
        "Dormant",
        "Supporting Entity In Error",
        "Completed",
        "Power Mode",
        "DMTF Reserved",
        "Vendor Reserved",
    };
    // Status 2 counts as healthy and adds nothing to the report.
    if (status == 2) {
        return "";
    }
    // The range test keeps the index inside the table: 20 is the last name, while 21 or -1 gives
    // "Unknown".
    const char* name =
        status >= 0 && static_cast<std::size_t>(status) < names.size() ? names[status] : "Unknown";
    return std::string("Health: ") + name + ",";
}

// The bay that pairs with `bayNumber` in the primary enclosure (1 and 2, 3
// and 4, ...); null when there is no such record.
const BayInfo_t* partnerBay(const EnclosureInfo_t* primary, int bayNumber)
{
    if (primary == nullptr || bayNumber < 1 || bayNumber > maxInterconnectBays) {
        return nullptr;
    }
    // Bay 3 pairs with 4, read at index 3; bay 4 pairs with 3, read at index 2. This relies on
    // maxInterconnectBays being even, since an odd maximum would pair the last bay with a number
    // above it.
    const int partner = bayNumber % 2 == 1 ? bayNumber + 1 : bayNumber - 1;
    return primary->bays[static_cast<std::size_t>(partner - 1)].get();
}

// The domain-role problems of a reachable, powered Ethernet module.
std::string ethernetProblems(const ModuleInfo& module, bool inDomain,
                             const EnclosureInfo_t* primary)
{
    std::string text;
    // Tested before the domain check, so an unknown role is reported outside a domain as well.
    if (module.zvmRole >= 5) {
        text += "Operational Mode: Unknown operational mode of the module,";
    }
    if (!inDomain) {
        return text;
    }
    // Roles 0 and 1 are the primary and the backup; the checkpoint and adjacency checks concern
    // only this pair.
    if (module.zvmRole == 0 || module.zvmRole == 1) {
        const BayInfo_t* partner = partnerBay(primary, module.bay);
        // A partner marked firmwareIncompatible silences the checkpoint problem; a missing partner
        // record does not.
        if (module.checkpointState != 0 && (partner == nullptr || !partner->firmwareIncompatible)) {
            text += "Domain Configuration: Not in sync,";
        }
        // An absent partner is no adjacency problem: the text appears only when a module sits in
        // the partner bay and partnerState is neither 1 nor 3.
        if (module.partnerState != 1 && module.partnerState != 3 && partner != nullptr &&
            partner->presence == presencePresent) {
            text += "Adjacency Mode: Module in adjacent bay to this must be '" + module.moduleName +
                    "',";
        }
    }
    // Values 0 and 3 add nothing, 1 means out of sync, and others such as 2 are reported as
    // invalid.
    if (module.generationMatch == 1) {
        text += "Module Configuration: Not in sync,";
    } else if (module.generationMatch != 0 && module.generationMatch != 3) {
        text += "Module Configuration: Invalid,";
    }
    return text;
}

void recordHealthEntry(std::vector<HealthEntry>& entries, std::string text, int index,
                       bool dropLast)
{
    // "Power: Off," is stored as "Power: Off". The empty test is needed because pop_back on an
    // empty string is undefined.
    if (dropLast && !text.empty()) {
        text.pop_back();
    }
    entries.push_back(HealthEntry{std::move(text), index});
}

} // namespace

int appendHealthEntries(const std::vector<ModuleInfo>& modules, const DomainInfo& domain,
                        bool inDomain, const EnclosureInfo_t* primary,
                        std::vector<HealthEntry>& entries)
{
    int healthCode = 0;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        const ModuleInfo& module = modules[i];
        if (module.presence != presencePresent || module.moduleType == MODULE_TYPE_NONE) {
            continue;
        }
        // The index is the position in the whole `modules` vector, skipped modules included, so a
        // reader of the entry can find its module again. Domain entries carry -1 instead.
        const int index = static_cast<int>(i);
        std::string text =
            powerProblem(module.powerState) + statusProblem(module.operationalStatus);
        // A module that is not on gets its power and status parts only; the checks below are for a
        // running module.
        if (module.powerState == powerOn) {
            // A VLAN mismatch ends the module's checks: reachability and role problems are not
            // added to its entry.
            if (domain.bwVlanEnabled && module.vlanId != domain.bwVlanId) {
                // The warning's two sentences run on, and it keeps its last
                // character: it ends without a separator of its own.
                text += "Vlan Id: WARNING: Interconnect Module VLAN ID is different from BW."
                        "Zevrin Management may be impacted";
                recordHealthEntry(entries, text, index, false);
                healthCode = healthNotGood;
                continue;
            }
            // The role checks are skipped for a module that does not answer, so its entry ends
            // with the connectivity problem.
            if (module.ipConnectivity != 0) {
                text += module.ipConnectivity == 1
                            ? "Ip Connectivity: Unable to communicate with bay,"
                            : "Ip Connectivity: Unknown module in bay,";
                recordHealthEntry(entries, text, index, true);
                healthCode = healthNotGood;
                continue;
            }
            if (isEnetModuleType(module.moduleType)) {
                text += ethernetProblems(module, inDomain, primary);
            }
        }
        // Empty text means that no check found anything, and such a module gets no entry.
        if (!text.empty()) {
            recordHealthEntry(entries, text, index, true);
            healthCode = healthNotGood;
        }
    }
    // Both stacking checks run, so a domain with neither connection nor redundancy gets two
    // entries after those of the modules.
    if (inDomain) {
        if (!domain.stackingConnected) {
            recordHealthEntry(entries, "Stacking Connection: Failed", -1, false);
            healthCode = healthNotGood;
        }
        if (!domain.stackingRedundant) {
            recordHealthEntry(entries, "Stacking Redundancy: No Redundancy", -1, false);
            healthCode = healthNotGood;
        }
    }
    return healthCode;
}

int getHealthStatus(int& healthCode, std::vector<HealthEntry>& entries, TavuInterface& iface)
{
    TavuContext* const context = iface.context();
    TAVU_ASSERT(context != nullptr);
    if (const int result = checkSession(*context); result != 0) {
        return result;
    }
    // Only this one cause stops the report; after another initialisation failure it goes on.
    if (!context->zvmInitOk && context->zvmInitResult == zvmConfigurationUnread) {
        return zvmConfigurationUnread;
    }
    HealthInfo modules;
    if (const int result = iface.getHealthInfo(modules); result != 0) {
        TAVU_LOG("Failed to get the health info");
        return result;
    }
    if (modules.empty()) {
        TAVU_LOG("NO module exist!");
        return TAVU_MODULE_NOT_PRESENT;
    }
    // Earlier returns leave `healthCode` as the caller passed it, and a domain query that fails
    // below leaves it 0. The return value must therefore be checked before the health code is
    // believed.
    healthCode = 0;
    DomainInfo domain;
    if (const int result = getDomainInfo(domain, iface, 0); result != 0) {
        TAVU_LOG("getDomainInfo failed");
        return result;
    }
    healthCode = appendHealthEntries(modules, domain, context->inZvDomain,
                                     getPrimaryEnclosure(context->enclosures), entries);
    // 0 says that the report was made, even when `healthCode` is 158.
    return 0;
}
