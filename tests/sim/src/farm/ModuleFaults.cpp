/*
 * Keeps the planned faults in one mutex-guarded list and turns a control request into a
 * ModuleFault. The parser fills a local fault in stages: it reads the members, maps the kind's
 * name to its enum value, then rejects combinations of members that do not fit together. It does
 * not touch the list, so its caller has to pass the result to add. From there the header's take
 * hands faults out, counting each down and erasing it when its count is used up.
 */
#include "ModuleFaults.h"

#include "JsonFields.h"

#include <nlohmann/json.hpp>

namespace tavu::sim {

void ModuleFaults::add(ModuleFault fault)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    // take and find search from the front, so of two faults that match the same event, the one
    // planned first is used up first.
    planned_.push_back(std::move(fault));
}

void ModuleFaults::bindAfterCommand(const std::string& address, const std::string& line,
                                    const std::string& connection)
{
    const std::lock_guard<std::mutex> hold(mutex_);
    // The loop does not stop at the first match: every waiting fault whose text occurs in the line
    // is bound. A fault already bound keeps its connection, even when the same command later runs
    // on another one. Binding leaves the count as it is.
    for (ModuleFault& each : planned_) {
        if (each.kind == ModuleFaultKind::Value && !each.afterCommand.empty() &&
            each.boundConnection.empty() && (each.address.empty() || each.address == address) &&
            line.find(each.afterCommand) != std::string::npos) {
            each.boundConnection = connection;
        }
    }
}

void ModuleFaults::clear()
{
    const std::lock_guard<std::mutex> hold(mutex_);
    planned_.clear();
}

int moduleFaultFromJson(const nlohmann::json& request, ModuleFault& out, std::string& error)
{
    ModuleFault fault;
    std::string ignored;
    std::string kind;
    std::string value;
    std::string reply;
    int afterKiB = 0;
    ObjectReader r(request, "", error);
    r.text("command", ignored);
    r.oneOf("kind", kind,
            {"refuseLogin", "drop", "exitStatus", "value", "stayDown", "previousImage", "cut",
             "sftpDeny", "silent", "stallHandshake", "afterSftp", "staysSlave"},
            true);
    r.text("address", fault.address);
    r.text("match", fault.command);
    r.text("property", fault.property);
    r.text("afterCommand", fault.afterCommand);
    // Presence is noted apart from the text because an empty string is a valid answer: "value": ""
    // ends as an optional holding "", a missing member as nullopt.
    const bool hasValue = request.is_object() && request.contains("value");
    const bool hasReply = request.is_object() && request.contains("reply");
    r.text("value", value);
    r.text("reply", reply);
    r.text("output", fault.output);
    r.text("requests", fault.sftpRequests);
    r.integer("exitStatus", fault.exitStatus, 0, 255);
    r.integer("afterKiB", afterKiB, 0, 1 << 20);
    r.integer("count", fault.count, 1, 1000);
    r.integer("holdMs", fault.holdMs, 1, 600000);
    r.boolean("firstPast", fault.firstPast);
    r.boolean("afterRunning", fault.afterRunning);
    const auto has = [&request](const char* key) {
        return request.is_object() && request.contains(key);
    };
    if (has("operation")) {
        r.oneOf("operation", fault.sftpOperation,
                {"write", "read", "remove", "rename", "mkdir", "rmdir"});
    }
    if (has("then")) {
        r.oneOf("then", fault.then, {"cut", "away", "deny"});
    }
    r.integer("awayMs", fault.awayMs, 1, 3600 * 1000);
    r.integer("awayConnections", fault.awayConnections, 1, 1000);
    r.integer("connections", fault.connections, 1, 1000);
    if (!r.noUnknownMembers()) {
        return 1;
    }
    // Has to cover the same names as the oneOf list above: a name missing here would leave the
    // fault at its default kind, ExitStatus.
    static const std::vector<std::pair<std::string, ModuleFaultKind>> kinds{
        {"refuseLogin", ModuleFaultKind::RefuseLogin}, {"drop", ModuleFaultKind::Drop},
        {"exitStatus", ModuleFaultKind::ExitStatus},   {"value", ModuleFaultKind::Value},
        {"stayDown", ModuleFaultKind::StayDown},
        {"previousImage", ModuleFaultKind::PreviousImage},
        {"cut", ModuleFaultKind::Cut},
        {"sftpDeny", ModuleFaultKind::SftpDeny},       {"silent", ModuleFaultKind::Silent},
        {"stallHandshake", ModuleFaultKind::StallHandshake},
        {"afterSftp", ModuleFaultKind::AfterSftp},
        {"staysSlave", ModuleFaultKind::StaysSlave}};
    for (const auto& [name, code] : kinds) {
        if (name == kind) {
            fault.kind = code;
        }
    }
    // An empty text is contained in any command line, so without this check the fault would not be
    // tied to a particular command.
    if ((fault.kind == ModuleFaultKind::ExitStatus || fault.kind == ModuleFaultKind::Cut ||
         fault.kind == ModuleFaultKind::Silent) &&
        fault.command.empty()) {
        error = "match: an exitStatus, cut or silent fault needs the text of the command it fails";
        return 1;
    }
    // The names go into the server's configuration: request names only.
    const bool denies = fault.kind == ModuleFaultKind::SftpDeny ||
                        (fault.kind == ModuleFaultKind::AfterSftp && fault.then == "deny");
    // "readdir,posix-rename" passes; a space, a capital letter or a line break is refused.
    if (denies &&
        (fault.sftpRequests.empty() ||
         fault.sftpRequests.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789,@.-") !=
             std::string::npos)) {
        error = "requests: an sftpDeny fault (or afterSftp with \"then\" \"deny\") needs SFTP "
                "request names, comma-separated";
        return 1;
    }
    const bool awayFor = fault.awayMs > 0 || fault.awayConnections > 0;
    // Compares two truths: "away" without a duration fails, and so does "cut" with awayMs 500,
    // since a duration means nothing there.
    if (fault.kind == ModuleFaultKind::AfterSftp &&
        (fault.sftpOperation.empty() || fault.then.empty() ||
         (fault.then == "away") != awayFor)) {
        error = "an afterSftp fault needs \"operation\" and \"then\", and \"awayMs\" or "
                "\"awayConnections\" exactly with \"then\" \"away\"";
        return 1;
    }
    if (fault.awayMs > 0 && fault.awayConnections > 0) {
        error = "awayConnections: a module stays away for a time (awayMs) or for a count of "
                "connections, not both";
        return 1;
    }
    // For afterSftp, the check above has already made sure that "then" is "away" when a connection
    // count is given.
    if (fault.awayConnections > 0 && fault.kind != ModuleFaultKind::Silent &&
        fault.kind != ModuleFaultKind::AfterSftp) {
        error = "awayConnections: only a silent fault, or an afterSftp fault with \"then\" "
                "\"away\", keeps a module away for a count of connections";
        return 1;
    }
    // Equal flags mean that both answers were given or neither, and either case is refused.
    if (fault.kind == ModuleFaultKind::Value &&
        (fault.property.empty() || hasValue == hasReply)) {
        error = "a value fault needs \"property\" and one of \"value\" or \"reply\"";
        return 1;
    }
    // holdMs stays 0 when the request leaves it out, so a stallHandshake without it fails here
    // just as another kind with it does.
    if ((fault.kind == ModuleFaultKind::StallHandshake) != (fault.holdMs > 0)) {
        error = "holdMs: a stallHandshake fault, and only it, holds a connection that long";
        return 1;
    }
    if (!fault.afterCommand.empty() && fault.kind != ModuleFaultKind::Value) {
        error = "afterCommand: only a value fault waits for a command on its connection";
        return 1;
    }
    if (fault.afterRunning && fault.kind != ModuleFaultKind::Cut) {
        error = "afterRunning: only a cut fault runs its command before the cut";
        return 1;
    }
    if (fault.firstPast && (fault.kind != ModuleFaultKind::Drop || afterKiB == 0)) {
        error = "firstPast: only a drop fault with \"afterKiB\" waits for a connection past it";
        return 1;
    }
    if (hasValue) {
        fault.value = value;
    }
    if (hasReply) {
        fault.reply = reply;
    }
    // Widened before the multiplication; the largest accepted value, 1048576 KiB, becomes
    // 1073741824 bytes.
    fault.afterBytes = static_cast<long long>(afterKiB) * 1024;
    // Assigned only after the last check, so a refused request leaves the caller's fault
    // unchanged.
    out = std::move(fault);
    return 0;
}

} // namespace tavu::sim
