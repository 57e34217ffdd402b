// Feeds arbitrary bytes as the reply to one of the Bayward operations the
// program calls. The first byte picks the operation; the rest is what the
// peer sent, HTTP status line and headers included. Nothing here may crash,
// leak or read out of bounds, whatever the enclosure manager answers.

#include "SoapReplyFuzz.h"
#include "soapH.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

#define TAVU_REPLY(operation) &readReply<_qvbw__##operation##Response, &soap_recv_qvbw__##operation>

const Reader kReaders[] = {
    TAVU_REPLY(getSoapInterfaceInfo),
    TAVU_REPLY(getEnclosureInfo),
    TAVU_REPLY(getBwInfo),
    TAVU_REPLY(getBwStatus),
    TAVU_REPLY(getBwZvmMode),
    TAVU_REPLY(getBwNetworkInfo),
    TAVU_REPLY(getVlanInfo),
    TAVU_REPLY(getInterconnectTrayStatus),
    TAVU_REPLY(getInterconnectTrayInfo),
    TAVU_REPLY(getInterconnectTrayVendorInfoBlock),
    TAVU_REPLY(setInterconnectTrayVendorInfoBlock),
    TAVU_REPLY(setInterconnectTrayPower),
    TAVU_REPLY(userLogIn),
    TAVU_REPLY(userLogOut),
    &readReply<enum xsd__boolean, &soap_recv_qvbw__userExists>,
    TAVU_REPLY(addUser),
    TAVU_REPLY(removeUser),
    TAVU_REPLY(setUserFullname),
    TAVU_REPLY(setUserBayAcl),
    TAVU_REPLY(addUserBayAccess),
    TAVU_REPLY(getUserInfo),
};

#undef TAVU_REPLY

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzzSoapReply(data, size, kReaders, std::size(kReaders));
}
