// Feeds arbitrary bytes as the reply to one of the domain-manager operations the program
// calls. The first byte picks the operation and the reading mode; the rest is what the peer
// sent, HTTP status line and headers included. Nothing here may crash, leak or read out of
// bounds, whatever the domain manager answers: multi-reference data, unknown elements and
// values, faults and cut-off messages included.

#include "SoapReplyFuzz.h"
#include "zvmH.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSoapReply(data, size, kReaders, std::size(kReaders));
}
