// Feeds arbitrary bytes as the reply to one of the domain-manager operations the program
// calls. The first byte picks the operation and the reading mode; the rest is what the peer
// sent, HTTP status line and headers included. Nothing here may crash, leak or read out of
// bounds, whatever the domain manager answers: multi-reference data, unknown elements and
// values, faults and cut-off messages included.

#include "SoapReplyLimit.h"
#include "zvmH.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
};

size_t receive(struct soap* ctx, char* buffer, size_t size)
{
    auto* input = static_cast<Input*>(ctx->user);
    const size_t count = size < input->size ? size : input->size;
    std::memcpy(buffer, input->data, count);
    input->data += count;
    input->size -= count;
    return count;
}

template <class Response, int (*Receive)(struct soap*, Response*)> int readReply(struct soap* ctx)
{
    Response response;
    return Receive(ctx, &response);
}

using Reader = int (*)(struct soap*);

#define TAVU_REPLY(ns, operation)                                                                  \
    &readReply<zvm::_##ns##__##operation##Response, &zvm::soap_recv___qvzvm__##operation>

const Reader kReaders[] = {
    TAVU_REPLY(qvzvm, userLogIn),
    TAVU_REPLY(qvzvm, userLogOut),
    TAVU_REPLY(qvzvd, showManagedObjects),
    TAVU_REPLY(qvzvd, showDomainOverview),
    TAVU_REPLY(qvzvm, getCurrentAccessLevel),
    TAVU_REPLY(qvzvd, showExternalManager),
    TAVU_REPLY(qvzvm, getDomainMode),
    TAVU_REPLY(qvzvm, getUserInfo),
    TAVU_REPLY(qvzvm, showZvDomain),
    TAVU_REPLY(qvzvd, getZvUniqueConfiguration),
    TAVU_REPLY(qvzvd, getZvBaseConfiguration),
    TAVU_REPLY(qvzvm, showEnclosure),
    TAVU_REPLY(qvzvm, showEnetInterConnectLinks),
};

#undef TAVU_REPLY

// One context for the whole run, as the program reads every reply of a
// session on one context: a fresh one per input spent most of the time on
// allocating and clearing the context. Each input still starts from the
// context's state after creation: the modes are set anew, no byte of an
// earlier input is left buffered, and everything an input allocated is
// freed when it ends.
struct soap* context()
{
    static struct soap* const ctx = [] {
        struct soap* made = soap_new();
        // As the program's contexts: a reply declaring an absurd length is
        // refused from its header.
        limitSoapReplyLength(made);
        return made;
    }();
    return ctx;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    constexpr size_t kOperations = sizeof kReaders / sizeof kReaders[0];
    const Reader reader = kReaders[data[0] % kOperations];
    Input input{data + 1, size - 1};
    struct soap* ctx = context();
    static const soap_mode kInputMode = ctx->imode;
    static const soap_mode kOutputMode = ctx->omode;
    ctx->imode = kInputMode;
    ctx->omode = kOutputMode;
    ctx->keep_alive = 0;
    ctx->bufidx = 0;
    ctx->buflen = 0;
    ctx->error = SOAP_OK;
    ctx->user = &input;
    ctx->frecv = &receive;
    // The program reads leniently; the strict half exercises the refusals that lax reading
    // skips.
    if ((data[0] / kOperations) % 2 == 1) {
        soap_set_imode(ctx, SOAP_XML_STRICT);
    }
    (void)reader(ctx);
    soap_destroy(ctx);
    soap_end(ctx);
    return 0;
}
