// The server side of one operation, as the generated skeletons do it: read
// the request element, run the operation, write the response element. The
// simulator dispatches its operations itself through this template instead of
// linking the generated dispatcher, which would need every operation of the
// interface (the Bayward interface has hundreds) to be implemented.
//
// Needs the binding's generated header, which it includes.
#pragma once

#include "HttpsServer.h"
#include "soapH.h"

#include <new>

namespace tavu::sim::soap_glue {

// The generated functions of one operation's request and response elements.
template <typename Request, typename Response> struct Codec {
    const char* requestTag;
    const char* responseTag;
    void (*defaultRequest)(soap*, Request*);
    Request* (*getRequest)(soap*, Request*, const char*, const char*);
    void (*defaultResponse)(soap*, Response*);
    void (*serializeResponse)(soap*, const Response*);
    int (*putResponse)(soap*, const Response*, const char*, const char*);
};

// Writes the envelope with the context's header and `response`.
template <typename Request, typename Response>
int writeResponse(soap* context, const Codec<Request, Response>& codec, const Response& response)
{
    context->encodingStyle = nullptr;
    soap_serializeheader(context);
    codec.serializeResponse(context, &response);
    if (soap_begin_count(context)) {
        return context->error;
    }
    if ((context->mode & SOAP_IO_LENGTH) != 0 &&
        (soap_envelope_begin_out(context) || soap_putheader(context) ||
         soap_body_begin_out(context) ||
         codec.putResponse(context, &response, codec.responseTag, "") ||
         soap_body_end_out(context) || soap_envelope_end_out(context))) {
        return context->error;
    }
    if (soap_end_count(context) || soap_response(context, SOAP_OK) ||
        soap_envelope_begin_out(context) || soap_putheader(context) ||
        soap_body_begin_out(context) ||
        codec.putResponse(context, &response, codec.responseTag, "") ||
        soap_body_end_out(context) || soap_envelope_end_out(context) || soap_end_send(context)) {
        return context->error;
    }
    return SOAP_OK;
}

// Reads the request, runs `handle(request, response)` (which returns SOAP_OK
// or the code of answerFault), and writes the response.
template <typename Request, typename Response, typename Handler>
int serveOperation(soap* context, const Codec<Request, Response>& codec, Handler&& handle)
{
    Request request;
    Response response;
    codec.defaultResponse(context, &response);
    codec.defaultRequest(context, &request);
    if (codec.getRequest(context, &request, codec.requestTag, nullptr) == nullptr) {
        return context->error;
    }
    if (soap_body_end_in(context) || soap_envelope_end_in(context) || soap_end_recv(context)) {
        return context->error;
    }
    if (const int result = handle(request, response); result != SOAP_OK) {
        return result;
    }
    return writeResponse(context, codec, response);
}

// `count` value-initialised elements in the context's memory.
template <typename T> T* allocate(soap* context, std::size_t count)
{
    auto* items = static_cast<T*>(soap_malloc(context, (count == 0 ? 1 : count) * sizeof(T)));
    for (std::size_t i = 0; i < count; ++i) {
        new (items + i) T();
    }
    return items;
}

// A text in the context's memory.
inline char* text(soap* context, const std::string& value)
{
    return soap_strdup(context, value.c_str());
}

// A request text as the peers take it: nullopt for a nil element.
inline std::optional<std::string> optionalText(const char* value)
{
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

inline nlohmann::json journalText(const char* value)
{
    return value == nullptr ? nlohmann::json(nullptr) : nlohmann::json(value);
}

} // namespace tavu::sim::soap_glue
