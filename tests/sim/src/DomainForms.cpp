// The domain manager's two form scripts on its https port: the
// configuration backup and the support dump. Each takes a multipart form
// whose "zvSessionKey" must name a live session of the domain manager, and
// answers the file the scenario offers, named in a "Content-disposition"
// header.
#include "DomainForms.h"

#include <map>

namespace tavu::sim {
namespace {

// The parts of a multipart form by name (values without their part headers).
std::map<std::string, std::string> formParts(const std::string& contentType,
                                             const std::string& body)
{
    // Walks from delimiter to delimiter. Each part is its headers, a blank line, then the value up
    // to the CR LF before the next delimiter. A content type without a boundary gives no parts,
    // which the caller then refuses for its missing key.
    std::map<std::string, std::string> parts;
    const std::size_t at = contentType.find("boundary=");
    if (at == std::string::npos) {
        return parts;
    }
    // The 9 skips "boundary=" itself: "boundary=abc" gives the delimiter "--abc".
    const std::string delimiter = "--" + contentType.substr(at + 9);
    std::size_t position = body.find(delimiter);
    while (position != std::string::npos) {
        const std::size_t headerStart = position + delimiter.size() + 2; // CR LF
        const std::size_t headerEnd = body.find("\r\n\r\n", headerStart);
        const std::size_t next = body.find("\r\n" + delimiter, headerStart);
        // This also ends the walk normally: after the closing delimiter there is no further blank
        // line or delimiter to find.
        if (headerEnd == std::string::npos || next == std::string::npos || headerEnd > next) {
            break;
        }
        const std::string headers = body.substr(headerStart, headerEnd - headerStart);
        const std::size_t name = headers.find("name=\"");
        if (name != std::string::npos) {
            const std::size_t end = headers.find('"', name + 6);
            // The 6 is the length of the text searched for above, so the name runs from there to
            // its closing quote. A later part of the same name replaces the earlier one.
            parts[headers.substr(name + 6, end - name - 6)] =
                body.substr(headerEnd + 4, next - headerEnd - 4);
        }
        // Skips only the CR LF, so that position again stands on the delimiter that opens the next
        // part.
        position = next + 2;
    }
    return parts;
}

FormReply refuse(int status, const std::string& reason)
{
    FormReply reply;
    reply.status = status;
    reply.contentType = "text/plain";
    reply.body = reason + "\n";
    reply.event = {{"outcome", "refused"}, {"reason", reason}};
    return reply;
}

// Checks the form before the session: a malformed form gets 400 without the lock being taken, and
// only a complete one can get 403.
FormReply answerForm(SimState& state, const FormRequest& request, bool backup)
{
    const auto parts = formParts(request.contentType, request.body);
    const auto key = parts.find("zvSessionKey");
    if (key == parts.end()) {
        return refuse(400, "no zvSessionKey part");
    }
    if (backup && (!parts.contains("fileType") || parts.at("fileType") != "CONFIG_BACKUP")) {
        return refuse(400, "the fileType part is not CONFIG_BACKUP");
    }
    // Held until the return, because `file` below refers into the shared scenario while its
    // content is copied.
    const std::lock_guard<std::mutex> hold(state.mutex);
    if (!state.domainSessions.use(key->second) || !state.scenario.domain) {
        return refuse(403, "the session key is not valid");
    }
    const OfferedFile& file =
        backup ? state.scenario.domain->configBackup : state.scenario.domain->supportDump;
    FormReply reply;
    reply.headers = "Content-disposition: filename=" + file.fileName;
    reply.body.assign(file.content.begin(), file.content.end());
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [name, value] : parts) {
        names.push_back(name);
    }
    reply.event = {{"outcome", "ok"},
                   {"sessionKey", key->second},
                   {"parts", names}, // the encryption passwords only by name
                   {"fileName", file.fileName}};
    return reply;
}

} // namespace

// Registers both scripts under both directories, four routes in all, for example
// "/cgi-bin/save_zv_config.cgi".
std::vector<FormRoute> domainFormRoutes(SimState& state)
{
    std::vector<FormRoute> routes;
    for (const char* directory : {"/cgi-bin/", "/zvm-bin/"}) {
        for (const bool backup : {true, false}) {
            const std::string script = backup ? "save_zv_config.cgi" : "dump_zv_info.cgi";
            // The state is captured by reference and must outlive the routes; the loop's own
            // variables are captured by value because they end with each pass.
            routes.push_back({directory + script, "multipart/form-data",
                              [&state, backup, script](const FormRequest& request) {
                                  FormReply reply = answerForm(state, request, backup);
                                  // Set here so that refusals carry the script's name as well as
                                  // successes.
                                  reply.event["operation"] = script;
                                  return reply;
                              }});
        }
    }
    return routes;
}

} // namespace tavu::sim
