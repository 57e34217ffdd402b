// The module-side members of a scenario: an Ethernet module's command-line
// state ("cli"), the files it holds from the start ("files") and the
// scenario's module times ("moduleTimes").
#include "Hex.h"
#include "JsonFields.h"
#include "Scenario.h"

#include <nlohmann/json.hpp>

namespace tavu::sim {
namespace {

// A day: a lab at a hundred times scaled time can still plan an event (a
// failover that never comes) that outlasts the whole run, however slow.
constexpr int kMaxTimeMs = 86400000;

bool readCliMembers(ObjectReader& r, ModuleCliState& cli)
{
    r.text("build", cli.build);
    r.text("altFirmwareVersion", cli.altFirmwareVersion);
    r.text("altBuild", cli.altBuild);
    r.oneOf("configZvmMode", cli.configZvmMode, {"auto", "slave"});
    // primary and backup come from the domain, never from here.
    r.oneOf("zvmMode", cli.zvmMode, {"", "auto", "slave", "unintegrated"});
    r.boolean("checkpointValid", cli.checkpointValid);
    r.integer("modelGeneration", cli.modelGeneration, -1000000, 1000000);
    r.integer("discoveryGeneration", cli.discoveryGeneration, -1000000, 1000000);
    r.integer("dipSwitches", cli.dipSwitches, -1000000, 1000000);
    r.boolean("createDomain", cli.createDomain);
    r.text("maintenanceMode", cli.maintenanceMode);
    r.text("updateState", cli.updateState);
    // -1 is accepted beside 0 to 100, so code that uses the progress must not take it for a plain
    // percentage.
    r.integer("updateProgress", cli.updateProgress, -1, 100);
    r.integer("ftpStatus", cli.ftpStatus, 0, 255);
    r.text("stagedVersion", cli.stagedVersion);
    r.text("stagedBuild", cli.stagedBuild);
    r.boolean("away", cli.away);
    // The assignment below runs whether or not a list was given, so ports already in cli are
    // replaced, even by an empty list.
    std::vector<int> ports;
    r.integerList("disabledPorts", ports, 1, kModulePorts);
    cli.disabledPorts = ports;
    return r.noUnknownMembers();
}

// Reads one entry of "files", whose content comes either as plain text or as hex. When both are
// absent or empty the file is kept with no bytes, so an empty file needs nothing but its path.
bool readFile(const nlohmann::json& json, const std::string& path, ModuleFile& file,
              std::string& error)
{
    ObjectReader r(json, path, error);
    std::string text;
    std::string hex;
    r.text("path", file.path, true);
    r.text("text", text);
    r.text("hex", hex);
    if (!r.ok()) {
        return false;
    }
    // The test looks for ".." as a whole path component: "/a/../b" and "/a/.." are refused, while
    // "/a..b" passes. A trailing slash is refused too, which also rules out "/" itself. The test
    // for an empty path has to come first, because front() on an empty string is undefined.
    if (file.path.empty() || file.path.front() != '/' ||
        file.path.find("/../") != std::string::npos || file.path.ends_with("/..") ||
        file.path.ends_with("/")) {
        r.fail("path", "must be an absolute module file path without \"..\"");
        return false;
    }
    // An empty member counts as not given, so an empty "hex" beside a text is accepted and the
    // text is used.
    if (!hex.empty() && !text.empty()) {
        r.fail("hex", "give either \"text\" or \"hex\"");
        return false;
    }
    if (!hex.empty()) {
        if (!fromHex(hex, file.content)) {
            r.fail("hex", "is not hexadecimal");
            return false;
        }
    } else {
        file.content.assign(text.begin(), text.end());
    }
    return r.noUnknownMembers();
}

} // namespace

// Fills module.cli and module.files; readModule calls it for Ethernet modules only. On failure the
// module may be half filled, with earlier files already added, so the caller has to drop it, as
// readModules does.
bool readModuleCli(ObjectReader& parent, Module& module, std::string& error)
{
    if (const nlohmann::json* json = parent.object("cli"); json != nullptr) {
        ObjectReader r(*json, childPath(parent.path(), "cli"), error);
        if (!readCliMembers(r, module.cli)) {
            return false;
        }
    }
    // object() gives null for a missing "cli" and for a bad one alike; ok() tells the two apart,
    // and a missing one is no error.
    if (!parent.ok()) {
        return false;
    }
    const nlohmann::json* files = parent.array("files");
    if (files == nullptr) {
        return parent.ok();
    }
    for (std::size_t i = 0; i < files->size(); ++i) {
        ModuleFile file;
        if (!readFile((*files)[i], childPath(parent.path(), "files/" + std::to_string(i)), file,
                      error)) {
            return false;
        }
        module.files.push_back(std::move(file));
    }
    return true;
}

// A missing "moduleTimes" leaves times as the caller set it.
bool readModuleTimes(ObjectReader& parent, ModuleTimes& times, std::string& error)
{
    const nlohmann::json* json = parent.object("moduleTimes");
    if (json == nullptr) {
        return parent.ok();
    }
    ObjectReader r(*json, childPath(parent.path(), "moduleTimes"), error);
    // 0 is allowed for each time, and the upper limit is 24 * 60 * 60 * 1000 = 86400000 ms.
    r.integer("applyUpdateMs", times.applyUpdateMs, 0, kMaxTimeMs);
    r.integer("restartAwayMs", times.restartAwayMs, 0, kMaxTimeMs);
    r.integer("restartGraceMs", times.restartGraceMs, 0, kMaxTimeMs);
    r.integer("roleChangeMs", times.roleChangeMs, 0, kMaxTimeMs);
    r.integer("failoverMs", times.failoverMs, 0, kMaxTimeMs);
    return r.noUnknownMembers();
}

// Writes the members that readModuleCli takes back. Content goes out as hex whatever form it was
// read in, since a file may hold bytes that are not valid UTF-8, and nlohmann's dump() throws on
// those by default. A file given as the text "AB" therefore comes out as hex 4142.
void writeModuleCli(const Module& module, nlohmann::json& out)
{
    const ModuleCliState& cli = module.cli;
    // The keys must match those in readCliMembers letter for letter, because its
    // noUnknownMembers() check turns down a key that was not read.
    out["cli"] = nlohmann::json{{"build", cli.build},
                                {"altFirmwareVersion", cli.altFirmwareVersion},
                                {"altBuild", cli.altBuild},
                                {"configZvmMode", cli.configZvmMode},
                                {"zvmMode", cli.zvmMode},
                                {"checkpointValid", cli.checkpointValid},
                                {"modelGeneration", cli.modelGeneration},
                                {"discoveryGeneration", cli.discoveryGeneration},
                                {"dipSwitches", cli.dipSwitches},
                                {"createDomain", cli.createDomain},
                                {"maintenanceMode", cli.maintenanceMode},
                                {"updateState", cli.updateState},
                                {"updateProgress", cli.updateProgress},
                                {"ftpStatus", cli.ftpStatus},
                                {"stagedVersion", cli.stagedVersion},
                                {"stagedBuild", cli.stagedBuild},
                                {"away", cli.away},
                                {"disabledPorts", cli.disabledPorts}};
    // Set up as an array because a default json is null; a module without files then writes an
    // empty list.
    nlohmann::json files = nlohmann::json::array();
    for (const ModuleFile& file : module.files) {
        files.push_back({{"path", file.path}, {"hex", toHex(file.content)}});
    }
    out["files"] = files;
}

nlohmann::json moduleTimesToJson(const ModuleTimes& times)
{
    return nlohmann::json{{"applyUpdateMs", times.applyUpdateMs},
                          {"restartAwayMs", times.restartAwayMs},
                          {"restartGraceMs", times.restartGraceMs},
                          {"roleChangeMs", times.roleChangeMs},
                          {"failoverMs", times.failoverMs}};
}

// Reads an offered file under the given key of parent; a missing one leaves file untouched. Unlike
// readFile, it does not refuse a text beside a hex: a hex that is not empty wins.
bool readOfferedFile(ObjectReader& parent, const char* key, OfferedFile& file, std::string& error)
{
    const nlohmann::json* json = parent.object(key);
    if (json == nullptr) {
        return parent.ok();
    }
    ObjectReader r(*json, childPath(parent.path(), key), error);
    std::string text;
    std::string hex;
    r.text("fileName", file.fileName, true);
    r.text("text", text);
    r.text("hex", hex);
    if (r.ok() && !fromHex(hex, file.content)) {
        r.fail("hex", "is not hexadecimal");
    }
    // Runs after the hex step, so that the text fills the content when hex is empty; ok() keeps it
    // from running after a failure.
    if (r.ok() && hex.empty()) {
        file.content.assign(text.begin(), text.end());
    }
    return r.noUnknownMembers();
}

// Gives hex and no "text", which readOfferedFile turns back into the same bytes.
nlohmann::json offeredFileToJson(const OfferedFile& file)
{
    return nlohmann::json{{"fileName", file.fileName}, {"hex", toHex(file.content)}};
}

} // namespace tavu::sim
