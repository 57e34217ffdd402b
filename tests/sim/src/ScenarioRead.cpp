/*
 * Turns a JSON scenario into a Scenario and refuses one that breaks its rules. loadScenarioFile
 * reads and parses the file, and parseScenario walks down from the scenario to its enclosures and
 * their baywards, users and modules, with an ObjectReader for each object. The readers are built
 * on one error string, so a nested result may be dropped and the failure still reaches the top.
 * Order matters: the bay count is read before the modules, a module's type before what depends on
 * it, and the enclosures before the domain. The caller's Scenario changes only when everything has
 * passed.
 */
#include "Enumerations.h"
#include "Hex.h"
#include "JsonFields.h"
#include "Scenario.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace tavu::sim {
namespace {

// Longest module password the credential block can carry.
constexpr std::size_t kMaxModulePasswordChars = 16;
// The message in parseScenario spells this limit out as "1 to 4", so the two must change together.
constexpr int kMaxEnclosures = 4;

// Reads an address that must pass isSimAddress. An optional one may be missing or empty, as for a
// Fibre Channel module; a required one goes to isSimAddress even when it is empty.
bool readAddress(ObjectReader& reader, const char* key, std::string& out, bool required)
{
    if (!reader.text(key, out, required)) {
        return false;
    }
    if ((required || !out.empty()) && !isSimAddress(out)) {
        reader.fail(key, "\"" + out +
                             "\" is not an IPv4 address in 127.0.0.0/8 (127.0.0.1 is "
                             "refused by the program)");
        return false;
    }
    return true;
}

bool readUser(const nlohmann::json& json, const std::string& path, BwUser& user, std::string& error)
{
    ObjectReader r(json, path, error);
    r.text("name", user.name, true);
    r.text("password", user.password, true);
    r.text("fullName", user.fullName);
    r.text("contactInfo", user.contactInfo);
    r.oneOf("acl", user.acl, enums::userAcl());
    r.boolean("enabled", user.enabled);
    r.boolean("bwAccess", user.bwAccess);
    r.integerList("bladeBays", user.bladeBays, 1, 16);
    r.integerList("interconnectBays", user.interconnectBays, 1, kMaxInterconnectBays);
    // Being required only asks for the member to be there, so an empty name needs its own check.
    // ok() comes first so that an earlier error is not replaced.
    if (r.ok() && user.name.empty()) {
        r.fail("name", "must not be empty");
    }
    return r.noUnknownMembers();
}

bool readBwBay(const nlohmann::json& json, const std::string& path, BwBay& bay, std::string& error)
{
    ObjectReader r(json, path, error);
    r.integer("bay", bay.bay, 1, 2, true);
    // The result can be dropped: a bad address is recorded through r, and the return value at the
    // end reflects it. That the two bays differ is checked in readBaywardsAndUsers, which sees
    // both.
    readAddress(r, "address", bay.address, true);
    r.oneOf("role", bay.role, enums::texts(enums::bwRole()));
    r.text("fwVersion", bay.fwVersion);
    r.text("macAddress", bay.macAddress);
    r.textList("extraData", bay.extraData);
    return r.noUnknownMembers();
}

bool readBlocks(ObjectReader& reader, std::map<int, Bytes>& blocks)
{
    const nlohmann::json* json = reader.object("vendorBlocks");
    if (json == nullptr) {
        return reader.ok();
    }
    for (const auto& item : json->items()) {
        int number = -1;
        const std::string& key = item.key();
        const auto parsed = std::from_chars(key.data(), key.data() + key.size(), number);
        // from_chars must use up the whole key: "12x" stops at the x and is refused, as are an
        // empty key, "-1", "256" and a number too big for an int. "7" and "07" both mean block 7,
        // and the one that comes later in the loop stays.
        if (parsed.ec != std::errc() || parsed.ptr != key.data() + key.size() || number < 0 ||
            number > 255) {
            reader.fail("vendorBlocks/" + key, "block numbers are 0..255");
            return false;
        }
        Bytes bytes;
        // is_string() has to come first, because get<std::string>() throws on another JSON type.
        // The size limit counts decoded bytes, not hex digits.
        if (!item.value().is_string() || !fromHex(item.value().get<std::string>(), bytes) ||
            bytes.size() > static_cast<std::size_t>(kMaxVendorBlockBytes)) {
            reader.fail("vendorBlocks/" + key, "must be hex text of at most " +
                                                   std::to_string(kMaxVendorBlockBytes) + " bytes");
            return false;
        }
        blocks[number] = std::move(bytes);
    }
    return true;
}

// Entries keep their order in the document, and a name may occur more than once.
bool readExtraData(ObjectReader& reader, std::vector<ExtraData>& out, std::string& error)
{
    const nlohmann::json* list = reader.array("extraData");
    if (list == nullptr) {
        return reader.ok();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        ExtraData entry;
        ObjectReader r((*list)[i], childPath(reader.path(), "extraData/" + std::to_string(i)),
                       error);
        r.text("name", entry.name, true);
        r.text("text", entry.text, true);
        if (!r.noUnknownMembers()) {
            return false;
        }
        out.push_back(std::move(entry));
    }
    return true;
}

// This "domain" sits inside a module and holds that module's state; the scenario's own "domain" is
// a different object, which readDomain parses. A missing one leaves state unchanged.
bool readDomainModuleState(ObjectReader& parent, DomainModuleState& state, std::string& error)
{
    const nlohmann::json* json = parent.object("domain");
    if (json == nullptr) {
        return parent.ok();
    }
    ObjectReader r(*json, childPath(parent.path(), "domain"), error);
    r.oneOf("operationalStatus", state.operationalStatus, enums::operationalStatus());
    r.oneOf("managedStatus", state.managedStatus, enums::managedStatus());
    r.boolean("fipsConfigured", state.fipsConfigured);
    return r.noUnknownMembers();
}

bool readFerloSettings(ObjectReader& parent, FerloSettings& settings, std::string& error)
{
    const nlohmann::json* json = parent.object("ferlo");
    if (json == nullptr) {
        return parent.ok();
    }
    ObjectReader r(*json, childPath(parent.path(), "ferlo"), error);
    r.text("expectedImage", settings.expectedImage);
    r.text("newRevision", settings.newRevision);
    r.text("newBuild", settings.newBuild);
    r.boolean("hardResetRequired", settings.hardResetRequired);
    return r.noUnknownMembers();
}

// Reads one module and hands its bay back separately, since the bay becomes the key in
// Enclosure::modules. bayCount is the enclosure's number of interconnect bays and so the highest
// bay accepted.
bool readModule(const nlohmann::json& json, const std::string& path, int bayCount, int& bay,
                Module& module, std::string& error)
{
    ObjectReader r(json, path, error);
    r.integer("bay", bay, 1, bayCount, true);
    r.oneOf("moduleType", module.moduleType, enums::moduleType(), true);
    // The kind decides what follows: the default tray type, whether address and password are
    // required, and whether "cli" and "files" or "ferlo" may appear. That is why moduleType is
    // read ahead of them.
    const bool ethernet = isEthernetModuleType(module.moduleType);
    // Set before "trayType" is read, so it stays when the document gives none: "ZV-ENET" gets the
    // 10GETH tray, a Fibre Channel type the FC one.
    module.trayType = ethernet ? "INTERCONNECT_TRAY_TYPE_10GETH" : "INTERCONNECT_TRAY_TYPE_FC";
    r.text("name", module.name, true);
    r.text("partNumber", module.partNumber, true);
    r.text("serialNumber", module.serialNumber);
    r.oneOf("trayType", module.trayType, enums::interconnectTrayType());
    readAddress(r, "address", module.address, ethernet);
    r.text("firmwareVersion", module.firmwareVersion);
    r.text("password", module.password, ethernet);
    r.oneOf("presence", module.presence, enums::presence());
    r.oneOf("operationalStatus", module.operationalStatus, enums::opStatus());
    r.oneOf("power", module.power, enums::power());
    readExtraData(r, module.extraData, error);
    readBlocks(r, module.vendorBlocks);
    readDomainModuleState(r, module.domain, error);
    // The members of the other kind stay unread, so a "ferlo" in an Ethernet module or a "cli" in
    // a Fibre Channel one is refused as unknown at the end.
    if (ethernet) {
        readModuleCli(r, module, error);
    } else {
        readFerloSettings(r, module.ferlo, error);
    }
    // size() counts bytes, so a character that takes two bytes in UTF-8 uses up two of the 16. The
    // message repeats the limit of kMaxModulePasswordChars and must change with it.
    if (r.ok() && ethernet &&
        (module.password.empty() || module.password.size() > kMaxModulePasswordChars)) {
        r.fail("password", "must have 1 to 16 characters");
    }
    return r.noUnknownMembers();
}

bool readModules(ObjectReader& reader, Enclosure& enclosure, std::string& error)
{
    const nlohmann::json* list = reader.array("modules");
    if (list == nullptr) {
        return reader.ok();
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string path = childPath(reader.path(), "modules/" + std::to_string(i));
        int bay = 0;
        Module module;
        if (!readModule((*list)[i], path, enclosure.interconnectTrayBays, bay, module, error)) {
            return false;
        }
        // emplace() leaves a module that already has the bay alone and reports false in second.
        // The new module may have been moved from by then, so it must not be used afterwards.
        if (!enclosure.modules.emplace(bay, std::move(module)).second) {
            reader.fail("modules/" + std::to_string(i),
                        "bay " + std::to_string(bay) + " holds a module already");
            return false;
        }
    }
    return true;
}

// Here "zvmMode" is an object about the enclosure; under a module's "cli" the same key is a plain
// string.
bool readZvm(ObjectReader& parent, ZvmModeInfo& zvm, std::string& error)
{
    const nlohmann::json* json = parent.object("zvmMode");
    if (json == nullptr) {
        return parent.ok();
    }
    ObjectReader r(*json, childPath(parent.path(), "zvmMode"), error);
    r.boolean("isZvmMode", zvm.isZvmMode);
    r.text("zvmUrl", zvm.zvmUrl);
    r.text("zvmDomainId", zvm.zvmDomainId);
    r.text("zvmDomainName", zvm.zvmDomainName);
    return r.noUnknownMembers();
}

// Both lists are required, but only baywards must hold an entry: an enclosure with an empty user
// list is accepted.
bool readBaywardsAndUsers(ObjectReader& r, Enclosure& enclosure, std::string& error)
{
    const nlohmann::json* baywards = r.array("baywards", true);
    if (baywards != nullptr) {
        for (std::size_t i = 0; i < baywards->size(); ++i) {
            BwBay bay;
            if (!readBwBay((*baywards)[i], childPath(r.path(), "baywards/" + std::to_string(i)),
                           bay, error)) {
                return false;
            }
            enclosure.baywards.push_back(std::move(bay));
        }
        // readBwBay has limited each bay to 1 or 2, so with two entries it is enough to compare
        // them: 1 and 2 pass, 2 and 2 do not.
        if (enclosure.baywards.empty() || enclosure.baywards.size() > 2 ||
            (enclosure.baywards.size() == 2 &&
             enclosure.baywards[0].bay == enclosure.baywards[1].bay)) {
            r.fail("baywards", "must list Bayward bay 1, bay 2, or both once");
            return false;
        }
    }
    const nlohmann::json* users = r.array("users", true);
    if (users != nullptr) {
        for (std::size_t i = 0; i < users->size(); ++i) {
            BwUser user;
            if (!readUser((*users)[i], childPath(r.path(), "users/" + std::to_string(i)), user,
                          error)) {
                return false;
            }
            enclosure.users.push_back(std::move(user));
        }
    }
    return r.ok();
}

bool readEnclosure(const nlohmann::json& json, const std::string& path, Enclosure& enclosure,
                   std::string& error)
{
    ObjectReader r(json, path, error);
    r.text("productName", enclosure.productName, true);
    r.text("serialNumber", enclosure.serialNumber, true);
    r.text("enclosureName", enclosure.enclosureName);
    r.text("rackName", enclosure.rackName);
    r.text("partNumber", enclosure.partNumber);
    r.text("hwVersion", enclosure.hwVersion);
    r.text("uuid", enclosure.uuid);
    // Must come before readModules, which checks each module's bay against this count.
    r.integer("interconnectTrayBays", enclosure.interconnectTrayBays, 1, kMaxInterconnectBays,
              true);
    // The name is set ahead of the read below and so serves as a default; an "interfaceName" in
    // the document wins. The search for "Helmsor" is case-sensitive.
    if (!json.contains("interfaceName") &&
        enclosure.productName.find("Helmsor") != std::string::npos) {
        // A rack manager names its own interface, as a real one does.
        enclosure.interfaceName = "Helmsor Rack Manager SOAP Interface";
    }
    r.text("interfaceName", enclosure.interfaceName);
    r.text("interfaceVersion", enclosure.interfaceVersion);
    r.integer("powerTransitionPolls", enclosure.powerTransitionPolls, 0, 100);
    r.boolean("vlanEnable", enclosure.vlanEnable);
    // Read as int for the range check, then converted by assign() to the element type of
    // portVlanIds. 0 to 4095 is the range of a 12-bit number.
    std::vector<int> vlanIds;
    if (r.integerList("portVlanIds", vlanIds, 0, 4095, false)) {
        enclosure.portVlanIds.assign(vlanIds.begin(), vlanIds.end());
    }
    readZvm(r, enclosure.zvm, error);
    readBaywardsAndUsers(r, enclosure, error);
    readModules(r, enclosure, error);
    return r.noUnknownMembers();
}

} // namespace

// Exact, case-sensitive match; any other type is handled as Fibre Channel. A new Ethernet type has
// to be added here too, or its address and password become optional and both reader and writer
// give it "ferlo" settings in place of "cli" and "files".
bool isEthernetModuleType(const std::string& moduleType)
{
    return moduleType == "ZV-ENET" || moduleType == "ZV-ENETFCOE" || moduleType == "ZV-RACK" ||
           moduleType == "ZV-G2ENET" || moduleType == "ZV-G2ENETFCOE";
}

// Defined in ScenarioDomain.cpp.
bool readDomain(const nlohmann::json& json, const std::vector<Enclosure>& enclosures,
                Domain& domain, std::string& error);

namespace {

// Compares addresses as text over the whole scenario, since seen outlives each enclosure's turn.
// An address used in enclosures 0 and 1 is reported for 1, where it turns up the second time.
bool uniqueAddresses(const Scenario& scenario, std::string& error)
{
    std::set<std::string> seen;
    for (std::size_t e = 0; e < scenario.enclosures.size(); ++e) {
        std::vector<std::string> addresses;
        for (const BwBay& bay : scenario.enclosures[e].baywards) {
            addresses.push_back(bay.address);
        }
        for (const auto& [bay, module] : scenario.enclosures[e].modules) {
            // Unset addresses are skipped, otherwise two Fibre Channel modules without one would
            // clash. Bayward addresses need no such test, because readBwBay requires them.
            if (!module.address.empty()) {
                addresses.push_back(module.address);
            }
        }
        for (const std::string& address : addresses) {
            if (!seen.insert(address).second) {
                error =
                    "enclosures/" + std::to_string(e) + ": address " + address + " is used twice";
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Returns 0 on success and 1 on failure, with error telling what is wrong. The scenario is built
// in a local variable, so out stays as it was when anything fails.
int parseScenario(const nlohmann::json& document, Scenario& out, std::string& error)
{
    // A text left over from an earlier call must not be taken for an error in this document.
    error.clear();
    Scenario scenario;
    ObjectReader r(document, "", error);
    r.text("name", scenario.name, true);
    r.integer("sessionTimeoutSeconds", scenario.sessionTimeoutSeconds, 1, 86400);
    readModuleTimes(r, scenario.moduleTimes, error);
    const nlohmann::json* enclosures = r.array("enclosures", true);
    if (enclosures != nullptr && r.ok()) {
        if (enclosures->empty() || enclosures->size() > kMaxEnclosures) {
            r.fail("enclosures", "must list 1 to 4 enclosures");
        }
        // The loop stops at the first bad enclosure, so on success none is left out and positions
        // in scenario.enclosures equal those in the document. The domain refers to enclosures by
        // these positions.
        for (std::size_t i = 0; i < enclosures->size() && r.ok(); ++i) {
            Enclosure enclosure;
            if (readEnclosure((*enclosures)[i], "enclosures/" + std::to_string(i), enclosure,
                              error)) {
                scenario.enclosures.push_back(std::move(enclosure));
            }
        }
    }
    // Comes after the enclosures because readDomain takes them as input, and is skipped once an
    // error is recorded.
    const nlohmann::json* domain = r.object("domain");
    if (domain != nullptr && r.ok()) {
        Domain parsed;
        if (readDomain(*domain, scenario.enclosures, parsed, error)) {
            scenario.domain = std::move(parsed);
        }
    }
    // The || runs uniqueAddresses only when reading went well, so it neither looks at a
    // half-filled scenario nor overwrites an earlier error.
    if (!r.noUnknownMembers() || !uniqueAddresses(scenario, error)) {
        return 1;
    }
    out = std::move(scenario);
    return 0;
}

int loadScenarioFile(const std::string& path, Scenario& out, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot be read";
        return 1;
    }
    std::stringstream text;
    // An empty file leaves text empty, which the parser rejects, so it is reported as not valid
    // JSON.
    text << file.rdbuf();
    // The last argument turns parser exceptions off; bad input gives a discarded value instead,
    // which is tested next.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        error = path + ": not valid JSON";
        return 1;
    }
    if (parseScenario(document, out, error) != 0) {
        // Puts the file in front of the place inside the document, as in "lab.json: enclosures/1:
        // address ... is used twice".
        error = path + ": " + error;
        return 1;
    }
    return 0;
}

} // namespace tavu::sim
