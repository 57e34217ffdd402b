#include "SoapReplyFuzz.h"

#include "SoapReplyLimit.h"

#include <cstring>
#include <stdsoap2.h>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
};

std::size_t receive(struct soap* ctx, char* buffer, std::size_t size)
{
    auto* input = static_cast<Input*>(ctx->user);
    const std::size_t count = size < input->size ? size : input->size;
    std::memcpy(buffer, input->data, count);
    input->data += count;
    input->size -= count;
    return count;
}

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

int fuzzSoapReply(const std::uint8_t* data, std::size_t size, const Reader* readers,
                  std::size_t readerCount)
{
    if (size == 0) {
        return 0;
    }
    const Reader reader = readers[data[0] % readerCount];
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
    // The program reads leniently; the strict half exercises the refusals
    // that lax reading skips.
    if ((data[0] / readerCount) % 2 == 1) {
        soap_set_imode(ctx, SOAP_XML_STRICT);
    }
    (void)reader(ctx);
    soap_destroy(ctx);
    soap_end(ctx);
    return 0;
}
