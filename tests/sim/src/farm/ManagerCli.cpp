// The command lines of the managers that the program's collect action reads
// over SSH: the Bayward's ("show all") and the domain manager's ("show all
// *" and the eight show commands of older domain managers). Their replies
// are made from the simulator's state, with LF line ends.
#include "ModuleCli.h"

#include <functional>
#include <map>

namespace tavu::sim {
namespace {

// Exit status of every refusal here, whether the command is unknown or the address belongs to no
// manager; answered commands carry 0.
constexpr int kBadCommand = 1;

// Builds one "name: value" line with the name padded to 20 columns, so the colons line up:
// "Interconnect Bay 3" has 18 characters and gets two spaces before its colon.
std::string field(const std::string& name, const std::string& value)
{
    std::string padded = name;
    // The max matters because resize also shortens: a name of more than 20 characters would lose
    // its end without it, and instead just pushes its colon to the right.
    padded.resize(std::max<std::size_t>(name.size(), 20), ' ');
    return padded + ": " + value + "\n";
}

// An unset reference and a bay without a module both give "none". The enclosure index must be
// valid, since at() throws otherwise.
std::string moduleAddressText(const Scenario& scenario, const std::optional<ModuleRef>& ref)
{
    if (!ref) {
        return "none";
    }
    const auto& modules = scenario.enclosures.at(static_cast<std::size_t>(ref->enclosure)).modules;
    const auto found = modules.find(ref->bay);
    return found == modules.end() ? "none" : found->second.address;
}

// `index` is the enclosure's position in scenario.enclosures, as found by managerCli's search.
// Blank lines part the enclosure, Bayward, interconnect and user blocks.
std::string baywardShowAll(const Scenario& scenario, int index)
{
    const Enclosure& enclosure = scenario.enclosures.at(static_cast<std::size_t>(index));
    std::string out = field("Enclosure Name", enclosure.enclosureName) +
                      field("Product Name", enclosure.productName) +
                      field("Serial Number", enclosure.serialNumber) +
                      field("Part Number", enclosure.partNumber) + "\n";
    for (const BwBay& bay : enclosure.baywards) {
        out += field("Bayward Bay " + std::to_string(bay.bay),
                     bay.role + " " + bay.address + " firmware " + bay.fwVersion);
    }
    out += "\n";
    for (const auto& [bay, module] : enclosure.modules) {
        out += field("Interconnect Bay " + std::to_string(bay),
                     module.moduleType + " \"" + module.name + "\" " + module.presence + " " +
                         module.power + " firmware " + module.firmwareVersion);
    }
    out += "\n";
    for (const BwUser& user : enclosure.users) {
        out += field("User " + user.name, user.acl + (user.enabled ? " enabled" : " disabled"));
    }
    return out;
}

// Reads scenario.domain unchecked, as the other domain sections do: managerCli must have found a
// domain before any of them runs.
std::string domainEnclosures(const Scenario& scenario)
{
    std::string out;
    for (const DomainEnclosure& member : scenario.domain->enclosures) {
        const Enclosure& enclosure = scenario.enclosures.at(static_cast<std::size_t>(member.enclosure));
        out += field("ID", member.id) + field("Name", enclosure.enclosureName) +
               field("Serial Number", enclosure.serialNumber) +
               field("Import Status", member.importStatus) + "\n";
    }
    return out;
}

// Serves two commands: with `firmwareOnly` a module takes a single line, otherwise a block closed
// by a blank line.
std::string domainModules(const Scenario& scenario, bool firmwareOnly)
{
    std::string out;
    for (const DomainEnclosure& member : scenario.domain->enclosures) {
        const Enclosure& enclosure = scenario.enclosures.at(static_cast<std::size_t>(member.enclosure));
        for (const auto& [bay, module] : enclosure.modules) {
            // A member with ID "enc0" and a module in bay 2 give "enc0:2".
            const std::string id = member.id + ":" + std::to_string(bay);
            out += firmwareOnly
                       ? field(id, module.moduleType + " " + module.firmwareVersion)
                       : field("ID", id) + field("Type", module.moduleType) +
                             field("Product Name", module.name) +
                             field("Status", module.domain.operationalStatus) +
                             field("Firmware Version", module.firmwareVersion) + "\n";
        }
    }
    return out;
}

using Section = std::function<std::string(const Scenario&)>;

// The domain manager's show commands, in the order "show all *" gives them.
const std::vector<std::pair<std::string, Section>>& domainSections()
{
    // Built once, on the first call. The entries hold functions rather than text, so each reply is
    // made from the scenario passed at that moment.
    static const std::vector<std::pair<std::string, Section>> sections{
        {"show enclosure *", domainEnclosures},
        {"show domain",
         [](const Scenario& s) {
             const Domain& d = *s.domain;
             return field("Domain Name", d.name) + field("Domain ID", d.id) +
                    field("Firmware Version", d.firmwareVersion) +
                    field("Checkpoint Status", d.checkpointState) +
                    field("Primary", moduleAddressText(s, d.primary)) +
                    field("Backup", moduleAddressText(s, d.backup));
         }},
        {"show network *", [](const Scenario&) { return std::string("No networks defined\n"); }},
        {"show fabric *", [](const Scenario&) { return std::string("No fabrics defined\n"); }},
        {"show profile *",
         [](const Scenario&) { return std::string("No server profiles defined\n"); }},
        {"show stackinglink",
         [](const Scenario& s) {
             return field("Connection Status", s.domain->stackingConnectionOk ? "OK" : "Failed") +
                    field("Redundancy Status", s.domain->stackingRedundancyOk ? "OK" : "Failed");
         }},
        {"show interconnect *", [](const Scenario& s) { return domainModules(s, false); }},
        {"show firmware", [](const Scenario& s) { return domainModules(s, true); }},
    };
    return sections;
}

// Commands must match a table name exactly, including the " *"; "show all *" is no table entry and
// is handled first.
CliReply domainCli(const Scenario& scenario, const std::string& command)
{
    if (command == "show all *") {
        std::string out;
        for (const auto& [name, section] : domainSections()) {
            // Each section follows its own command, as in "-> show domain" and an empty line.
            out += "-> " + name + "\n\n" + section(scenario) + "\n";
        }
        return {out, 0};
    }
    for (const auto& [name, section] : domainSections()) {
        if (name == command) {
            return {section(scenario), 0};
        }
    }
    return {"ERROR: Invalid command: " + command + "\n", kBadCommand};
}

} // namespace

// Takes no lock itself, while ModuleCli changes modules and swaps domain roles under the state
// mutex, so the caller must keep the scenario from changing during the call.
CliReply managerCli(const Scenario& scenario, const std::string& address, const std::string& line)
{
    std::string command = line;
    // Only the end is trimmed: "show all \r\n" becomes "show all", but leading or doubled inner
    // spaces still make the command invalid.
    while (!command.empty() && (command.back() == '\n' || command.back() == '\r' ||
                                command.back() == ' ')) {
        command.pop_back();
    }
    // Bayward addresses are tried first, and a match settles the reply: "show all *" is refused
    // there even if a domain exists.
    for (std::size_t e = 0; e < scenario.enclosures.size(); ++e) {
        for (const BwBay& bay : scenario.enclosures[e].baywards) {
            if (bay.address == address) {
                return command == "show all"
                           ? CliReply{baywardShowAll(scenario, static_cast<int>(e)), 0}
                           : CliReply{"Invalid command: " + command + "\n", kBadCommand};
            }
        }
    }
    // The domain manager answers only at the current primary's address, so once a failover swaps
    // the roles the old primary gets this error and the new one replies. Testing for a domain
    // first keeps the dereference valid.
    if (!scenario.domain || moduleAddressText(scenario, scenario.domain->primary) != address) {
        return {"ERROR: The domain manager does not run on this module\n", kBadCommand};
    }
    return domainCli(scenario, command);
}

} // namespace tavu::sim
