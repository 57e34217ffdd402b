#pragma once
// What the simulated domain manager's operation files share: the peer of a
// connection, the answer of a refused call, and building reply members.
#include "DomainPeer.h"
#include "HttpsServer.h"
#include "SoapGlue.h"
#include "zvmH.h"

#include <string>

namespace tavu::sim::soap_glue {

inline DomainPeer& peerOf(soap* context)
{
    return *static_cast<DomainPeer*>(connectionOf(context).peer);
}

inline int outcome(soap* context, const Refusal& refused)
{
    return refused ? answerFault(context, *refused) : SOAP_OK;
}

// The value of an enumeration text; the scenario reader has checked it.
template <typename E>
E enumOf(soap* context, const std::string& text, int (*read)(soap*, const char*, E*))
{
    E value{};
    const int saved = context->error;
    (void)read(context, text.c_str(), &value);
    context->error = saved;
    return value;
}

inline std::string* newText(soap* context, const std::string& value)
{
    std::string* out = zvm::soap_new_std__string(context);
    *out = value;
    return out;
}

} // namespace tavu::sim::soap_glue
