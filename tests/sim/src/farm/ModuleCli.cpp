#include "ModuleCli.h"

#include <functional>
#include <map>

namespace tavu::sim {
namespace {

constexpr int kCommandNotFound = 127;
// The account the program uses on a module; every other account is an
// operator of a Bayward or a user of the domain manager.
constexpr const char* kModuleAccount = "zvmadm_";
constexpr int kCliBadUsage = 1;
// How often a hung command looks whether its module is back (simulated ms).
constexpr int kHangLookMs = 500;

using Getter = std::function<std::string(const Scenario&, int, int, const Module&)>;

std::string composite(const std::string& version, const std::string& build)
{
    return version.empty() ? std::string() : version + " " + build;
}

// The properties as the module's "show" commands name them. Both spellings
// of the update state ("/version_info" and "version_info") are the module's.
const std::map<std::string, std::pair<std::string, Getter>>& showTable()
{
    const auto cli = [](auto field) {
        return [field](const Scenario&, int, int, const Module& m) { return field(m.cli); };
    };
    const auto yesNo = [](bool flag) { return std::string(flag ? "yes" : "no"); };
    const Getter updateState = cli([](const ModuleCliState& c) { return c.updateState; });
    static const std::map<std::string, std::pair<std::string, Getter>> table{
        {"show composite_fw_version",
         {"composite_fw_version",
          [](const Scenario&, int, int, const Module& m) {
              return composite(m.firmwareVersion, m.cli.build);
          }}},
        // An applied image is written over the alternate image: while it is
        // staged the module shows it there, and once it boots, the one it
        // ran before.
        {"show composite_alt_fw_version",
         {"composite_alt_fw_version",
          cli([](const ModuleCliState& c) {
              return c.stagedVersion.empty() ? composite(c.altFirmwareVersion, c.altBuild)
                                             : composite(c.stagedVersion, c.stagedBuild);
          })}},
        {"show intended_version",
         {"intended_version",
          [](const Scenario&, int, int, const Module& m) {
              return m.cli.stagedVersion.empty() ? m.firmwareVersion : m.cli.stagedVersion;
          }}},
        {"show /version_info update_state", {"update_state", updateState}},
        {"show version_info update_state", {"update_state", updateState}},
        {"show version_info update_progress",
         {"update_progress",
          cli([](const ModuleCliState& c) { return std::to_string(c.updateProgress); })}},
        {"show /vwc zvm_mode",
         {"zvm_mode", [](const Scenario& s, int e, int b, const Module&) {
              return effectiveZvmMode(s, e, b);
          }}},
        {"show /vwc config_zvm_mode",
         {"config_zvm_mode", cli([](const ModuleCliState& c) { return c.configZvmMode; })}},
        {"show /vwc zvm_checkpoint_valid",
         {"zvm_checkpoint_valid",
          cli([yesNo](const ModuleCliState& c) { return yesNo(c.checkpointValid); })}},
        {"show /vwc model_generation",
         {"model_generation",
          cli([](const ModuleCliState& c) { return std::to_string(c.modelGeneration); })}},
        {"show /vwc discovery_generation",
         {"discovery_generation",
          cli([](const ModuleCliState& c) { return std::to_string(c.discoveryGeneration); })}},
        {"show /vwc zvm_failover_force", {"zvm_failover_force", cli([](const ModuleCliState&) {
                                              return std::string("no");
                                          })}},
        {"show / maintenance_mode",
         {"maintenance_mode", cli([](const ModuleCliState& c) { return c.maintenanceMode; })}},
        {"show /vwc zvm_create_domain",
         {"zvm_create_domain",
          cli([yesNo](const ModuleCliState& c) { return yesNo(c.createDomain); })}},
        {"show / dip_switches",
         {"dip_switches",
          cli([](const ModuleCliState& c) { return std::to_string(c.dipSwitches); })}},
    };
    return table;
}

std::string trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Runs of blanks read as one, as the module's command parser takes them.
std::string collapseBlanks(const std::string& text)
{
    std::string out;
    for (const char c : trim(text)) {
        if (c == ' ' && !out.empty() && out.back() == ' ') {
            continue;
        }
        out += c;
    }
    return out;
}

// One level of surrounding double or single quotes.
std::string unquote(const std::string& text)
{
    const std::string trimmed = trim(text);
    if (trimmed.size() >= 2 && (trimmed.front() == '"' || trimmed.front() == '\'') &&
        trimmed.back() == trimmed.front()) {
        return trimmed.substr(1, trimmed.size() - 2);
    }
    return trimmed;
}

bool endsWithWord(const std::string& word, const std::string& name)
{
    return word == name || word.ends_with("/" + name);
}

} // namespace

std::vector<std::string> splitCommands(const std::string& line)
{
    std::vector<std::string> out;
    std::string current;
    char quote = 0;
    const auto flush = [&out, &current] {
        if (std::string command = trim(current); !command.empty()) {
            out.push_back(std::move(command));
        }
        current.clear();
    };
    for (const char c : line) {
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' || c == '\n') {
            flush();
            continue;
        }
        current += c;
    }
    flush();
    return out;
}

CliReply ModuleCli::run(const std::string& address, const std::string& line,
                        const std::string& connection)
{
    CliReply reply;
    for (const std::string& command : splitCommands(line)) {
        CliReply one = runOne(address, command, connection);
        reply.output += one.output;
        reply.exitStatus = one.exitStatus;
        reply.planted = reply.planted || one.planted;
    }
    return reply;
}

CliReply ModuleCli::runOne(const std::string& address, const std::string& command,
                           const std::string& connection)
{
    const std::size_t blank = command.find(' ');
    const std::string word = command.substr(0, blank);
    const std::string rest = blank == std::string::npos ? "" : trim(command.substr(blank + 1));
    if (endsWithWord(word, "cli")) {
        return cli(address, unquote(rest), connection);
    }
    if (word == "apply.update") {
        return applyUpdate(address, rest);
    }
    if (endsWithWord(word, "restart_system")) {
        return restart(address, connection);
    }
    if (word == "ftpctl") {
        return ftpctl(address, collapseBlanks(rest));
    }
    return {"sh: 1: " + word + ": not found\n", kCommandNotFound};
}

CliReply ModuleCli::cli(const std::string& address, const std::string& inner,
                        const std::string& connection)
{
    const std::string text = collapseBlanks(inner);
    if (text.starts_with("show ")) {
        return show(address, text, connection);
    }
    if (text.starts_with("set ")) {
        // "set <target> <name>=<value>" or "set <target>=<value>"
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            return {"Error: set needs name=value\n", kCliBadUsage};
        }
        return set(address, text.substr(4, equals - 4), unquote(text.substr(equals + 1)));
    }
    return {"Error: invalid command: " + text + "\n", kCliBadUsage};
}

CliReply ModuleCli::show(const std::string& address, const std::string& text,
                         const std::string& connection)
{
    const auto& table = showTable();
    const auto found = table.find(text);
    if (found == table.end()) {
        return {"Error: invalid property: " + text + "\n", kCliBadUsage};
    }
    const std::string& name = found->second.first;
    std::string value;
    {
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        const Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr) {
            return {"Error: no such module\n", kCliBadUsage};
        }
        value = found->second.second(state_.scenario, enclosure, bay, *module);
    }
    const auto planted = faults_.take(
        ModuleFaultKind::Value, address, [&name, &connection](const ModuleFault& f) {
            return f.property == name &&
                   (f.afterCommand.empty() ||
                    (!connection.empty() && f.boundConnection == connection));
        });
    if (planted && planted->reply) {
        return {*planted->reply, 0, true};
    }
    if (planted && planted->value) {
        value = *planted->value;
    }
    return {name + "=" + value + "\n", 0, planted.has_value()};
}

// A Fibre Channel module takes files only: its controller is reached
// through the vendor blocks, not a command line.
bool ModuleCli::hasNoCommandLine(const std::string& address)
{
    const std::lock_guard<std::mutex> hold(state_.mutex);
    int enclosure = 0;
    int bay = 0;
    const Module* module = findModule(state_.scenario, address, enclosure, bay);
    return module != nullptr && !isEthernetModuleType(module->moduleType);
}

void ModuleCli::beginHang(const std::string& address, int awayConnections)
{
    // Silent for new connections before it shows away: whoever sees it
    // away (or the journal's line of the hang) finds it so.
    host_.goSilent(address, awayConnections);
    const std::lock_guard<std::mutex> hold(state_.mutex);
    int enclosure = 0;
    int bay = 0;
    if (Module* module = findModule(state_.scenario, address, enclosure, bay); module != nullptr) {
        module->cli.away = true;
    }
}

void ModuleCli::hang(const std::string& address)
{
    // Until moduleBack or the last refused connection of a count (either
    // ends "away"), or the simulator's end.
    for (;;) {
        if (!scheduler_.wait(kHangLookMs)) {
            return;
        }
        const std::lock_guard<std::mutex> hold(state_.mutex);
        int enclosure = 0;
        int bay = 0;
        const Module* module = findModule(state_.scenario, address, enclosure, bay);
        if (module == nullptr || !module->cli.away) {
            return;
        }
    }
}

nlohmann::json ModuleCli::handle(const nlohmann::json& request)
{
    const auto text = [&request](const char* key) {
        return request.contains(key) && request[key].is_string() ? request[key].get<std::string>()
                                                                 : std::string();
    };
    const std::string command = text("command");
    const std::string address = text("address");
    if (command == "transferred") {
        journalTransfer(request);
        return {{"ok", true}};
    }
    if (command != "exec" || address.empty()) {
        return {{"ok", false}, {"error", "expected an exec request with an address"}};
    }
    const std::string line = text("line");
    // SCP runs as the real program inside the module's tree; the shell
    // reports how it ended.
    if (line.starts_with("scp ")) {
        return {{"ok", true}, {"runHere", true}};
    }
    if (hasNoCommandLine(address)) {
        return {{"ok", true}, {"output", ""}, {"exitStatus", kCliBadUsage}};
    }
    nlohmann::json event{{"service", "ssh"}, {"address", address}, {"user", text("user")},
                         {"event", "command"}, {"command", line}, {"seq", journal_.arrive()}};
    const auto matchesLine = [&line](const ModuleFault& f) {
        return line.find(f.command) != std::string::npos;
    };
    if (const auto silent = faults_.take(ModuleFaultKind::Silent, address, matchesLine)) {
        beginHang(address, silent->awayConnections);
        event["outcome"] = "silent";
        event["awayConnections"] = silent->awayConnections;
        journal_.record(std::move(event));
        hang(address);
        return {{"ok", false}, {"error", "the module hung on the command"}};
    }
    // The module account gets the module's command line; any other login
    // the domain manager's.
    // The SSH connection the line came on, as its server names it (client
    // and server address and port); a connection whose far end has no
    // address (a socket pair) is not told apart from another.
    std::string connection = text("connection");
    if (connection.starts_with("UNKNOWN")) {
        connection.clear();
    }
    if (!connection.empty()) {
        event["connection"] = connection;
    }
    const auto runAsLoggedIn = [this, &address, &line, &connection, user = text("user")] {
        if (user != kModuleAccount) {
            const std::lock_guard<std::mutex> hold(state_.mutex);
            return managerCli(state_.scenario, address, line);
        }
        return run(address, line, connection);
    };
    if (const auto cut = faults_.take(ModuleFaultKind::Cut, address, matchesLine)) {
        // The connection goes before the command is answered; with
        // afterRunning the command has done its work by then.
        if (cut->afterRunning) {
            event["exitStatus"] = runAsLoggedIn().exitStatus;
        }
        event["outcome"] = "cut";
        journal_.record(std::move(event));
        host_.cutConnections(address);
        return {{"ok", false}, {"error", "connection cut"}};
    }
    CliReply reply;
    const auto planted = faults_.take(ModuleFaultKind::ExitStatus, address, matchesLine);
    if (planted) {
        reply = {planted->output, planted->exitStatus};
        event["outcome"] = "fault";
    } else {
        reply = runAsLoggedIn();
        event["outcome"] = "ok";
        if (!connection.empty()) {
            faults_.bindAfterCommand(address, line, connection);
        }
    }
    if (reply.planted) {
        event["planted"] = true;
    }
    event["exitStatus"] = reply.exitStatus;
    journal_.record(std::move(event));
    return {{"ok", true}, {"output", reply.output}, {"exitStatus", reply.exitStatus}};
}

} // namespace tavu::sim
