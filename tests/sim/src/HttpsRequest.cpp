// One request of a simulated SOAP service: read the envelope start, check
// what the frame checks, apply a planned fault, dispatch, and journal it.
#include "HttpsServer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <stdsoap2.h>

namespace tavu::sim {
namespace {

constexpr int kHttpNotFound = 404;

// The operation's name: the local part of the body's first element.
std::string operationName(const char* tag)
{
    const char* colon = std::strchr(tag, ':');
    return colon == nullptr ? tag : colon + 1;
}

nlohmann::json faultJson(const Fault& fault)
{
    return nlohmann::json{
        {"code", fault.code}, {"subcode", fault.subcode}, {"reason", fault.reason}};
}

// The runtime would take a multipart form for a SOAP message with
// attachments; a form route wants the body untouched, so its content type is
// kept aside and the runtime reads the request as plain HTTP.
int (*defaultHeaderParser)(soap*, const char*, const char*) = nullptr;

int parseHeader(soap* context, const char* key, const char* value)
{
    if (soap_tag_cmp(key, "Content-Type") == 0 && value != nullptr &&
        soap_tag_cmp(value, "multipart/form-data*") == 0) {
        connectionOf(context).formContentType = value;
        return SOAP_OK;
    }
    return defaultHeaderParser(context, key, value);
}

} // namespace

void installFormHeaderParser(soap* context)
{
    // Connections of several servers start at once: the runtime's parser is
    // kept once, before any connection uses it.
    static std::once_flag kept;
    std::call_once(kept, [context] { defaultHeaderParser = context->fparsehdr; });
    context->fparsehdr = parseHeader;
}

namespace {

// A reply whose head announces the whole file and whose connection ends after
// half of it, as a peer that goes away in the middle of a download.
void sendCutForm(soap* context, const FormReply& reply)
{
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + reply.contentType + "\r\n";
    if (!reply.headers.empty()) {
        head += reply.headers.ends_with("\r\n") ? reply.headers : reply.headers + "\r\n";
    }
    head += "Content-Length: " + std::to_string(reply.body.size()) +
            "\r\nConnection: close\r\n\r\n";
    if (context->fsend(context, head.data(), head.size()) == SOAP_OK) {
        (void)context->fsend(context, reply.body.data(), reply.body.size() / 2);
    }
}

} // namespace

bool HttpsServer::serveForm(soap* context, const SoapServiceHooks& hooks, nlohmann::json& event)
{
    const ConnectionContext& connection = connectionOf(context);
    const auto route =
        std::find_if(hooks.forms.begin(), hooks.forms.end(), [context](const FormRoute& r) {
            return std::strcmp(context->path, r.path.c_str()) == 0;
        });
    if (route == hooks.forms.end()) {
        return false;
    }
    event["path"] = route->path;
    if (!connection.formContentType.starts_with(route->contentType)) {
        event["outcome"] = "refused";
        event["reason"] = "content type " + connection.formContentType;
        soap_send_empty_response(context, 415);
        return true;
    }
    std::size_t length = 0;
    const char* body = soap_http_get_body(context, &length);
    const FormReply reply =
        route->handler(FormRequest{address_, route->path, connection.formContentType,
                                   body == nullptr ? std::string() : std::string(body, length)});
    event.update(reply.event);
    const std::string script = route->path.substr(route->path.rfind('/') + 1);
    if (reply.status == 200 &&
        faults_.takeNamed(FaultKind::Drop, hooks.service, address_, script)) {
        sendCutForm(context, reply);
        event["outcome"] = "dropped";
        return true;
    }
    context->http_content = reply.contentType.c_str();
    context->http_extra_header = reply.headers.empty() ? nullptr : reply.headers.c_str();
    context->keep_alive = 0;
    // Stored whole first, so the reply carries its Content-Length.
    context->omode = (context->omode & ~SOAP_IO) | SOAP_IO_STORE;
    if (soap_response(context, SOAP_FILE + reply.status) != SOAP_OK ||
        soap_send_raw(context, reply.body.data(), reply.body.size()) != SOAP_OK) {
        event["outcome"] = "dropped";
    }
    soap_end_send(context);
    return true;
}

// Returns false when the request was refused (answered, and the connection
// is to be closed); `event` then says why.
bool HttpsServer::readEnvelopeStart(soap* context, const SoapServiceHooks& hooks,
                                    nlohmann::json& event)
{
    if (std::strcmp(context->path, hooks.path.c_str()) != 0) {
        event["outcome"] = "refused";
        event["reason"] = std::string("no service at ") + context->path;
        soap_send_empty_response(context, kHttpNotFound);
        return false;
    }
    if (context->namespaces != hooks.namespaces) {
        // A server with two services reads each request with its own table.
        soap_set_namespaces(context, hooks.namespaces);
    }
    if (soap_envelope_begin_in(context) != SOAP_OK || soap_recv_header(context) != SOAP_OK ||
        soap_body_begin_in(context) != SOAP_OK) {
        event["outcome"] = "refused";
        event["reason"] = "malformed envelope";
        soap_send_fault(context);
        return false;
    }
    if (context->version != hooks.soapVersion) {
        event["outcome"] = "refused";
        event["reason"] = "SOAP version " + std::to_string(context->version);
        context->error = SOAP_VERSIONMISMATCH;
        soap_send_fault(context);
        return false;
    }
    if (hooks.sessionKey) {
        const std::optional<std::string> key = hooks.sessionKey(context);
        event["sessionKey"] = key ? nlohmann::json(*key) : nlohmann::json(nullptr);
    }
    if (soap_peek_element(context) != SOAP_OK) {
        event["outcome"] = "refused";
        event["reason"] = "empty body";
        context->error = SOAP_NO_METHOD;
        soap_send_fault(context);
        return false;
    }
    return true;
}

// Returns false when a planned fault answered (or dropped) the request.
bool HttpsServer::applyPlannedFault(soap* context, const SoapServiceHooks& hooks,
                                    const std::string& operation, nlohmann::json& event)
{
    std::optional<PlannedFault> planned = faults_.take(hooks.service, address_, operation);
    while (planned && planned->kind == FaultKind::Delay) {
        event["delayedMs"] = planned->delayMs;
        delay(planned->delayMs);
        planned = faults_.take(hooks.service, address_, operation);
    }
    if (!planned) {
        return true;
    }
    if (planned->kind == FaultKind::Drop) {
        event["outcome"] = "dropped";
        return false;
    }
    const Fault fault{planned->code, planned->subcode, planned->reason};
    event["outcome"] = "fault";
    event["planned"] = true;
    event["fault"] = faultJson(fault);
    (void)answerFault(context, fault);
    soap_send_fault(context);
    return false;
}

bool HttpsServer::serveOne(soap* context)
{
    ConnectionContext connection;
    connection.localAddress = address_;
    context->user = &connection;
    soap_begin(context);
    if (soap_begin_recv(context) != SOAP_OK) {
        // The client closed the connection, or sent no HTTP request at all.
        if (context->error != SOAP_EOF) {
            soap_send_fault(context);
        }
        return false;
    }
    // Held for the request: a service that leaves the server meanwhile
    // finishes it.
    const Service service = serviceAt(context->path);
    const SoapServiceHooks& hooks = *service;
    connection.peer = hooks.peer;
    nlohmann::json event{
        {"seq", journal_.arrive()}, {"service", hooks.service}, {"address", address_}};
    bool keepOpen = false;
    if (serveForm(context, hooks, event)) {
        // answered; the form scripts close every connection
    } else if (readEnvelopeStart(context, hooks, event)) {
        const std::string operation = operationName(context->tag);
        event["operation"] = operation;
        if (applyPlannedFault(context, hooks, operation, event)) {
            const int result = hooks.serveRequest(context);
            event["parameters"] = connection.parameters;
            if (connection.drop) {
                event["outcome"] = "dropped";
            } else if (result != SOAP_OK && result < SOAP_STOP) {
                event["outcome"] = connection.fault ? "fault" : "refused";
                if (connection.fault) {
                    event["fault"] = faultJson(*connection.fault);
                } else {
                    const char* const* text = soap_faultstring(context);
                    event["reason"] = text != nullptr && *text != nullptr ? *text : "";
                }
                soap_send_fault(context);
            } else {
                event["outcome"] = "ok";
                keepOpen = context->keep_alive != 0;
            }
        }
    }
    journal_.record(std::move(event));
    soap_destroy(context);
    soap_end(context);
    context->user = nullptr;
    return keepOpen;
}

} // namespace tavu::sim
