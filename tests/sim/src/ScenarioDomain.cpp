/*
 * Reads the domain part of a scenario from JSON into a Domain record and checks its module and
 * enclosure references against the enclosures, which must be parsed first. readDomain opens one
 * reader on the domain object and passes it to a helper for each group of members; the helpers
 * open nested readers that write to the same error text, so the first failure survives whatever
 * runs later. The domain may be partly filled after a failure.
 */
#include "Enumerations.h"
#include "JsonFields.h"
#include "Scenario.h"

#include <nlohmann/json.hpp>
#include <set>

namespace tavu::sim {
namespace {

// Fills `out` only when the reference names an existing Ethernet module. An absent optional member
// leaves it empty and is no failure in itself, but the result then follows the shared error, so it
// is false if something failed earlier.
bool readModuleRef(ObjectReader& parent, const char* key, const std::vector<Enclosure>& enclosures,
                   std::optional<ModuleRef>& out, bool required, std::string& error)
{
    const nlohmann::json* json = parent.object(key, required);
    if (json == nullptr) {
        return parent.ok();
    }
    ModuleRef ref;
    ObjectReader r(*json, childPath(parent.path(), key), error);
    // With two enclosures the index may be 0 or 1; with none the range is 0 to -1, which refuses
    // every index.
    r.integer("enclosure", ref.enclosure, 0, static_cast<int>(enclosures.size()) - 1, true);
    r.integer("bay", ref.bay, 1, kMaxInterconnectBays, true);
    if (!r.noUnknownMembers()) {
        return false;
    }
    // The vector is indexed without a check of its own, so a reference that failed its range must
    // never get this far.
    const auto& modules = enclosures[static_cast<std::size_t>(ref.enclosure)].modules;
    const auto found = modules.find(ref.bay);
    if (found == modules.end() || !isEthernetModuleType(found->second.moduleType)) {
        // Recorded on the parent under the reference's key, because the numbers are valid by
        // themselves and only the pair points to an unsuitable bay.
        parent.fail(key, "must name an Ethernet module of the scenario");
        return false;
    }
    out = ref;
    return true;
}

bool readUsers(ObjectReader& parent, std::vector<DomainUser>& users, std::string& error)
{
    const nlohmann::json* list = parent.array("users");
    if (list == nullptr) {
        return parent.ok();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        DomainUser user;
        // The path carries the list position, so an error in the first user is reported below
        // "domain/users/0".
        ObjectReader r((*list)[i], childPath(parent.path(), "users/" + std::to_string(i)), error);
        r.text("name", user.name, true);
        r.text("password", user.password, true);
        r.text("fullName", user.fullName);
        r.text("contactInfo", user.contactInfo);
        r.boolean("enabled", user.enabled);
        r.boolean("domainAdministrator", user.domainAdministrator);
        r.boolean("networkAdministrator", user.networkAdministrator);
        r.boolean("storageAdministrator", user.storageAdministrator);
        r.boolean("serverAdministrator", user.serverAdministrator);
        // Ends the list at the first bad entry; users read before it stay in the vector.
        if (!r.noUnknownMembers()) {
            return false;
        }
        users.push_back(std::move(user));
    }
    return true;
}

bool readRoleOperations(ObjectReader& parent, std::vector<RoleOperations>& out, std::string& error)
{
    const nlohmann::json* list = parent.array("roleOperations");
    if (list == nullptr) {
        return parent.ok();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        RoleOperations entry;
        const std::string path = childPath(parent.path(), "roleOperations/" + std::to_string(i));
        ObjectReader r((*list)[i], path, error);
        r.oneOf("role", entry.role, enums::roleType(), true);
        const nlohmann::json* operations = r.object("operations", true);
        if (operations != nullptr) {
            // The keys here are operation names, not fixed members, so the reader's accessors do
            // not fit and each key and value is checked by hand. A negative valueOf means the name
            // is not in the enumeration.
            for (const auto& item : operations->items()) {
                if (enums::valueOf(enums::operationType(), item.key()) < 0 ||
                    !item.value().is_boolean()) {
                    r.fail("operations/" + item.key(),
                           "must be a known operation type mapped to true or false");
                    return false;
                }
                entry.operations[item.key()] = item.value().get<bool>();
            }
        }
        if (!r.noUnknownMembers()) {
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

bool readDomainEnclosures(ObjectReader& parent, std::size_t enclosureCount,
                          std::vector<DomainEnclosure>& out, std::string& error)
{
    const nlohmann::json* list = parent.array("enclosures", true);
    if (list == nullptr) {
        return false;
    }
    // Ids and enclosure indices must each be unique. For example, "enc0" on index 0 followed by
    // "enc1" on index 0 is refused at the second entry, because the set already holds 0.
    std::set<std::string> ids;
    std::set<int> indices;
    for (std::size_t i = 0; i < list->size(); ++i) {
        DomainEnclosure entry;
        ObjectReader r((*list)[i], childPath(parent.path(), "enclosures/" + std::to_string(i)),
                       error);
        r.text("id", entry.id, true);
        r.integer("enclosure", entry.enclosure, 0, static_cast<int>(enclosureCount) - 1, true);
        r.oneOf("importStatus", entry.importStatus, enums::importStatus());
        if (!r.noUnknownMembers()) {
            return false;
        }
        if (!ids.insert(entry.id).second || !indices.insert(entry.enclosure).second) {
            r.fail("", "names an enclosure or id twice");
            return false;
        }
        out.push_back(std::move(entry));
    }
    // The required check above only catches a missing list; an empty array passes it and is
    // refused here.
    if (out.empty()) {
        parent.fail("enclosures", "a domain holds at least one enclosure");
        return false;
    }
    return true;
}

// Record names go into a tar header after "./": relative, without "..", and
// short enough for the header's name field.
bool readConfigArchive(ObjectReader& r, std::map<std::string, std::string>& records)
{
    const nlohmann::json* json = r.object("configArchive");
    if (json == nullptr) {
        return r.ok();
    }
    for (const auto& [name, text] : json->items()) {
        const std::string where = "configArchive/" + name;
        if (!text.is_string()) {
            r.fail(where, "must be a text");
            return false;
        }
        // A name of 97 characters makes 99 with "./" in front, which leaves room for a terminating
        // null in tar's 100-byte name field. The empty test must come first, as front() and back()
        // need a character. The four ".." tests match whole path components only, so "a..b" is
        // accepted while "a/../b" and "a/.." are not.
        if (name.empty() || name.size() > 97 || name.front() == '/' || name.back() == '/' ||
            name == ".." || name.starts_with("../") || name.find("/../") != std::string::npos ||
            name.ends_with("/..")) {
            r.fail(where, "must be a relative record name without \"..\", at most 97 characters");
            return false;
        }
        records[name] = text.get<std::string>();
    }
    return true;
}

// A kept copy's name stays a plain file name of the kept copies' form.
bool readArchiveExtras(ObjectReader& r, Domain& domain)
{
    // The upper limit is 16384 KiB, or 16 MiB of filler.
    r.integer("configArchiveFillKiB", domain.configArchiveFillKiB, 0, 16 * 1024);
    r.text("keptArchive", domain.keptArchive);
    const std::string& name = domain.keptArchive;
    if (!name.empty() && (!name.starts_with("zvmConfig-") || !name.ends_with(".tgz") ||
                          name.find('/') != std::string::npos || name.size() > 200)) {
        r.fail("keptArchive", "must be a file name \"zvmConfig-...tgz\"");
        return false;
    }
    // Both extras build on the configured archive, so this test needs configArchive read
    // beforehand. If both are set, the error names keptArchive.
    if ((!name.empty() || domain.configArchiveFillKiB > 0) && domain.configArchive.empty()) {
        r.fail(name.empty() ? "configArchiveFillKiB" : "keptArchive",
               "needs a configArchive");
        return false;
    }
    return r.ok();
}

// Members absent from the JSON are meant to keep the defaults that Domain gives them; only the
// name is required.
bool readDomainState(ObjectReader& r, Domain& domain)
{
    r.text("name", domain.name, true);
    r.text("id", domain.id);
    r.oneOf("controlMode", domain.controlMode, enums::domainControlMode());
    r.text("firmwareVersion", domain.firmwareVersion);
    r.optionalBoolean("fipsMode", domain.fipsMode);
    r.oneOf("checkpointState", domain.checkpointState, enums::checkpointRedundancyState());
    r.oneOf("externalManagerLockState", domain.externalManagerLockState,
            enums::externalManagerLockState());
    r.optionalBoolean("zvemOffline", domain.zvemOffline);
    r.text("ulmData", domain.ulmData);
    r.text("externalManagerUser", domain.externalManagerUser);
    r.text("externalManagerContact", domain.externalManagerContact);
    r.boolean("stackingConnectionOk", domain.stackingConnectionOk);
    r.boolean("stackingRedundancyOk", domain.stackingRedundancyOk);
    r.textList("serverPowerStates", domain.serverPowerStates);
    return r.ok();
}

} // namespace

bool readDomain(const nlohmann::json& json, const std::vector<Enclosure>& enclosures,
                Domain& domain, std::string& error)
{
    ObjectReader r(json, "domain", error);
    // The helpers' results are dropped here and below, since a failure stays in the shared error
    // and reading on cannot replace it.
    readDomainState(r, domain);
    std::optional<ModuleRef> primary;
    // Read through an optional because the helper serves the backup too, which may be absent,
    // while Domain holds the primary as a plain value.
    if (readModuleRef(r, "primary", enclosures, primary, true, error) && primary) {
        domain.primary = *primary;
    }
    readModuleRef(r, "backup", enclosures, domain.backup, false, error);
    readDomainEnclosures(r, enclosures.size(), domain.enclosures, error);
    readUsers(r, domain.users, error);
    readRoleOperations(r, domain.roleOperations, error);
    readOfferedFile(r, "configBackup", domain.configBackup, error);
    readOfferedFile(r, "supportDump", domain.supportDump, error);
    // Must run before readArchiveExtras, which tests whether any records were read.
    readConfigArchive(r, domain.configArchive);
    readArchiveExtras(r, domain);
    // Must stay last: a member that no accessor has asked for by now counts as unknown, so a new
    // domain member has to be read above this line.
    return r.noUnknownMembers();
}

} // namespace tavu::sim
