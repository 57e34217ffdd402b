#include "SoapReplyLimit.h"

#include "TavuLog.h"

#include <atomic>
#include <cstdlib>
#include <stdsoap2.h>
#include <strings.h>

namespace {

// The runtime's own header parser, the same for every context.
using ParseHeader = int (*)(struct soap*, const char*, const char*);
std::atomic<ParseHeader> runtimeParseHeader{nullptr};

// The declared length is read as the runtime reads it (a sign or text after
// the digits included), so that nothing it would reserve passes here.
int parseHeaderWithinLimit(struct soap* context, const char* key, const char* value)
{
    if (key != nullptr && value != nullptr && strcasecmp(key, "Content-Length") == 0) {
        const unsigned long long declared = std::strtoull(value, nullptr, 10);
        if (declared > maxSoapReplyBytes) {
            // The caller logs the failed call with its peer.
            TAVU_LOG("A SOAP reply declares %llu bytes, more than %llu: refused", declared,
                     static_cast<unsigned long long>(maxSoapReplyBytes));
            return SOAP_LENGTH;
        }
    }
    return runtimeParseHeader.load()(context, key, value);
}

} // namespace

void limitSoapReplyLength(struct soap* context)
{
    if (context == nullptr || context->fparsehdr == parseHeaderWithinLimit) {
        return;
    }
    ParseHeader expected = nullptr;
    (void)runtimeParseHeader.compare_exchange_strong(expected, context->fparsehdr);
    context->fparsehdr = parseHeaderWithinLimit;
}
