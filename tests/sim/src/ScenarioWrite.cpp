/*
 * Turns a Scenario back into the JSON that parseScenario reads, and works out lists of the
 * addresses in it. scenarioToJson goes down through one toJson overload per type and leaves an
 * Ethernet module's command-line state and files to writeModuleCli. Since the readers refuse
 * unknown members, a key written here has to match one they read. The address functions at the end
 * work on the Scenario itself and need no JSON. The scenario passed in is never changed.
 */
#include "Hex.h"
#include "Scenario.h"

#include <nlohmann/json.hpp>
#include <set>

namespace tavu::sim {
namespace {

using nlohmann::json;

// The password goes out in plain text, because reading the user back requires it; whoever stores
// the result stores the passwords too.
json toJson(const BwUser& user)
{
    return json{{"name", user.name},
                {"password", user.password},
                {"fullName", user.fullName},
                {"contactInfo", user.contactInfo},
                {"acl", user.acl},
                {"enabled", user.enabled},
                {"bwAccess", user.bwAccess},
                {"bladeBays", user.bladeBays},
                {"interconnectBays", user.interconnectBays}};
}

// Here extraData is a list of plain texts, unlike a module's, whose entries are objects with a
// name and a text.
json toJson(const BwBay& bay)
{
    return json{{"bay", bay.bay},
                {"address", bay.address},
                {"role", bay.role},
                {"fwVersion", bay.fwVersion},
                {"macAddress", bay.macAddress},
                {"extraData", bay.extraData}};
}

// The bay is passed in because it is the key of Enclosure::modules and is kept apart from the
// Module.
json toJson(int bay, const Module& module)
{
    json extra = json::array();
    for (const ExtraData& entry : module.extraData) {
        // nlohmann makes an object of a brace list when each element is a pair that starts with a
        // string, and an array otherwise. The same rule shapes the larger lists below.
        extra.push_back(json{{"name", entry.name}, {"text", entry.text}});
    }
    // Starts as an object so that a module without blocks writes an empty object and not null.
    // JSON member names are strings, so block 7 goes under "7", which readBlocks parses back.
    json blocks = json::object();
    for (const auto& [number, bytes] : module.vendorBlocks) {
        blocks[std::to_string(number)] = toHex(bytes);
    }
    json out{{"bay", bay},
             {"moduleType", module.moduleType},
             {"name", module.name},
             {"partNumber", module.partNumber},
             {"serialNumber", module.serialNumber},
             {"trayType", module.trayType},
             {"firmwareVersion", module.firmwareVersion},
             {"presence", module.presence},
             {"operationalStatus", module.operationalStatus},
             {"power", module.power},
             {"extraData", extra},
             {"vendorBlocks", blocks},
             {"domain", json{{"operationalStatus", module.domain.operationalStatus},
                             {"managedStatus", module.domain.managedStatus},
                             {"fipsConfigured", module.domain.fipsConfigured}}}};
    // Optional for Fibre Channel modules, so written only when set.
    if (!module.address.empty()) {
        out["address"] = module.address;
    }
    // An Ethernet module that readModule accepted has a password, so for scenarios read from JSON
    // this leaves the member out just for Fibre Channel modules.
    if (!module.password.empty()) {
        out["password"] = module.password;
    }
    // The same split as in readModule, which would refuse the members of the other kind as
    // unknown.
    if (isEthernetModuleType(module.moduleType)) {
        writeModuleCli(module, out);
    } else {
        out["ferlo"] = json{{"expectedImage", module.ferlo.expectedImage},
                            {"newRevision", module.ferlo.newRevision},
                            {"newBuild", module.ferlo.newBuild},
                            {"hardResetRequired", module.ferlo.hardResetRequired}};
    }
    return out;
}

json toJson(const Enclosure& enclosure)
{
    json baywards = json::array();
    for (const BwBay& bay : enclosure.baywards) {
        baywards.push_back(toJson(bay));
    }
    json users = json::array();
    for (const BwUser& user : enclosure.users) {
        users.push_back(toJson(user));
    }
    json modules = json::array();
    // The map becomes a list, and each bay number moves into the object of its module.
    for (const auto& [bay, module] : enclosure.modules) {
        modules.push_back(toJson(bay, module));
    }
    // interfaceName is written even when it came from the default for a "Helmsor" product, so
    // reading the result back takes it from the document and does not derive it again.
    return json{{"productName", enclosure.productName},
                {"serialNumber", enclosure.serialNumber},
                {"enclosureName", enclosure.enclosureName},
                {"rackName", enclosure.rackName},
                {"partNumber", enclosure.partNumber},
                {"hwVersion", enclosure.hwVersion},
                {"uuid", enclosure.uuid},
                {"interconnectTrayBays", enclosure.interconnectTrayBays},
                {"interfaceName", enclosure.interfaceName},
                {"interfaceVersion", enclosure.interfaceVersion},
                {"powerTransitionPolls", enclosure.powerTransitionPolls},
                {"vlanEnable", enclosure.vlanEnable},
                {"portVlanIds", enclosure.portVlanIds},
                {"zvmMode", json{{"isZvmMode", enclosure.zvm.isZvmMode},
                                 {"zvmUrl", enclosure.zvm.zvmUrl},
                                 {"zvmDomainId", enclosure.zvm.zvmDomainId},
                                 {"zvmDomainName", enclosure.zvm.zvmDomainName}}},
                {"baywards", baywards},
                {"users", users},
                {"modules", modules}};
}

// Keeps three states apart: true, false, and null for not set. Both branches are spelled as json
// because a bool and nullptr have no common type for the ?: operator.
json optionalBool(const std::optional<bool>& value)
{
    return value ? json(*value) : json(nullptr);
}

json toJson(const Domain& domain)
{
    json users = json::array();
    for (const DomainUser& user : domain.users) {
        // As with the Bayward users, the password is written as it stands.
        users.push_back(json{{"name", user.name},
                             {"password", user.password},
                             {"fullName", user.fullName},
                             {"contactInfo", user.contactInfo},
                             {"enabled", user.enabled},
                             {"domainAdministrator", user.domainAdministrator},
                             {"networkAdministrator", user.networkAdministrator},
                             {"storageAdministrator", user.storageAdministrator},
                             {"serverAdministrator", user.serverAdministrator}});
    }
    json roles = json::array();
    for (const RoleOperations& entry : domain.roleOperations) {
        roles.push_back(json{{"role", entry.role}, {"operations", entry.operations}});
    }
    json enclosures = json::array();
    for (const DomainEnclosure& entry : domain.enclosures) {
        // "enclosure" is a position in scenario.enclosures, so it stays right only as long as
        // scenarioToJson writes the enclosures in their order.
        enclosures.push_back(json{{"id", entry.id},
                                  {"enclosure", entry.enclosure},
                                  {"importStatus", entry.importStatus}});
    }
    // fipsMode and zvemOffline stay in as null when they are not set, while an unset backup is
    // left out altogether. The configuration backup and the support dump go through
    // offeredFileToJson, so their content is hex.
    json out{
        {"name", domain.name},
        {"id", domain.id},
        {"controlMode", domain.controlMode},
        {"firmwareVersion", domain.firmwareVersion},
        {"fipsMode", optionalBool(domain.fipsMode)},
        {"checkpointState", domain.checkpointState},
        {"externalManagerLockState", domain.externalManagerLockState},
        {"zvemOffline", optionalBool(domain.zvemOffline)},
        {"ulmData", domain.ulmData},
        {"externalManagerUser", domain.externalManagerUser},
        {"externalManagerContact", domain.externalManagerContact},
        {"stackingConnectionOk", domain.stackingConnectionOk},
        {"stackingRedundancyOk", domain.stackingRedundancyOk},
        {"primary", json{{"enclosure", domain.primary.enclosure}, {"bay", domain.primary.bay}}},
        {"enclosures", enclosures},
        {"users", users},
        {"roleOperations", roles},
        {"serverPowerStates", domain.serverPowerStates},
        {"configBackup", offeredFileToJson(domain.configBackup)},
        {"supportDump", offeredFileToJson(domain.supportDump)},
        {"configArchive", domain.configArchive},
        {"configArchiveFillKiB", domain.configArchiveFillKiB},
        {"keptArchive", domain.keptArchive}};
    if (domain.backup) {
        out["backup"] = json{{"enclosure", domain.backup->enclosure}, {"bay", domain.backup->bay}};
    }
    return out;
}

} // namespace

// A scenario without a domain gets no "domain" member at all, which parseScenario reads back as a
// scenario without one.
nlohmann::json scenarioToJson(const Scenario& scenario)
{
    json enclosures = json::array();
    for (const Enclosure& enclosure : scenario.enclosures) {
        enclosures.push_back(toJson(enclosure));
    }
    json out{{"name", scenario.name},
             {"sessionTimeoutSeconds", scenario.sessionTimeoutSeconds},
             {"moduleTimes", moduleTimesToJson(scenario.moduleTimes)},
             {"enclosures", enclosures}};
    if (scenario.domain) {
        out["domain"] = toJson(*scenario.domain);
    }
    return out;
}

// Gives the address of the module that the domain names as primary. The result is empty when there
// is no domain, when the primary's bay holds no module or when that module has no address, so an
// empty text does not tell which of these it was.
std::string domainManagerAddress(const Scenario& scenario)
{
    if (!scenario.domain) {
        return {};
    }
    const ModuleRef& primary = scenario.domain->primary;
    // at() throws std::out_of_range for a position past the last enclosure. A negative one becomes
    // a huge number in the cast and throws as well.
    const auto& modules =
        scenario.enclosures.at(static_cast<std::size_t>(primary.enclosure)).modules;
    const auto found = modules.find(primary.bay);
    return found == modules.end() ? std::string() : found->second.address;
}

// Lists addresses in the order of the domain's enclosures, and an enclosure outside the domain
// adds none. Fibre Channel modules are left out even when they have an address.
std::vector<std::string> domainModuleAddresses(const Scenario& scenario)
{
    std::vector<std::string> out;
    if (!scenario.domain) {
        return out;
    }
    for (const DomainEnclosure& member : scenario.domain->enclosures) {
        const auto e = static_cast<std::size_t>(member.enclosure);
        // One comparison catches both bad cases: a position past the end, and a negative one,
        // since -1 turns into the largest std::size_t. Such an entry is skipped, where
        // domainManagerAddress would throw.
        if (e >= scenario.enclosures.size()) {
            continue;
        }
        for (const auto& [bay, module] : scenario.enclosures[e].modules) {
            if (isEthernetModuleType(module.moduleType) && !module.address.empty()) {
                out.push_back(module.address);
            }
        }
    }
    return out;
}

// Collects Bayward and module addresses from every enclosure, whatever the module type and whether
// or not the enclosure is in the domain. The vector keeps the order in which they are met, and the
// set filters repeats.
std::vector<std::string> scenarioAddresses(const Scenario& scenario)
{
    std::vector<std::string> out;
    std::set<std::string> seen;
    // parseScenario has already refused repeated addresses, so the set matters for a scenario that
    // was filled or changed in some other way. The empty test drops modules without an address.
    const auto add = [&out, &seen](const std::string& address) {
        if (!address.empty() && seen.insert(address).second) {
            out.push_back(address);
        }
    };
    for (const Enclosure& enclosure : scenario.enclosures) {
        for (const BwBay& bay : enclosure.baywards) {
            add(bay.address);
        }
        for (const auto& [bay, module] : enclosure.modules) {
            add(module.address);
        }
    }
    return out;
}

} // namespace tavu::sim
