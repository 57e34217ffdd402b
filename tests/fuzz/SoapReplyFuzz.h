// What the two SOAP reply targets share: the reading of one fuzzed reply on
// a context that lives for the whole run. The first byte of an input picks
// the operation (and, past the number of operations, strict reading); the
// rest is what the peer sent, HTTP status line and headers included.
#pragma once

#include <cstddef>
#include <cstdint>

struct soap;

// Reads one reply of an operation on `ctx`; the runtime's result.
using Reader = int (*)(struct soap*);

// A Reader for the operation whose generated receive is `Receive`.
template <class Response, int (*Receive)(struct soap*, Response*)> int readReply(struct soap* ctx)
{
    Response response;
    return Receive(ctx, &response);
}

// Feeds `data` to one of `readers`; always 0, as libFuzzer wants.
int fuzzSoapReply(const std::uint8_t* data, std::size_t size, const Reader* readers,
                  std::size_t readerCount);
