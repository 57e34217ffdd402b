// The domain manager's session key as the request header carries it. Read
// here because the header belongs to the global binding, whose generated
// header may not share a source file with the domain manager's.
#include "DomainKey.h"

#include "soapH.h"

namespace tavu::sim::soap_glue {

std::optional<std::string> domainSessionKey(soap* context)
{
    const SOAP_ENV__Header* header = context->header;
    if (header == nullptr || header->wsse__Security == nullptr ||
        header->wsse__Security->qvzvm__QvZvmSessionKeyToken == nullptr ||
        header->wsse__Security->qvzvm__QvZvmSessionKeyToken->zvmSessionKey == nullptr) {
        return std::nullopt;
    }
    return std::string(header->wsse__Security->qvzvm__QvZvmSessionKeyToken->zvmSessionKey);
}

} // namespace tavu::sim::soap_glue
