// The simulated Bayward over SOAP: the 21 operations the program uses, read
// from the generated request elements, run on BaywardPeer and written back as
// the generated response elements. Any other operation of the interface is
// refused as unknown, as an operation the peer does not offer would be.
#include "BaywardReplies.h"
#include "ServerSkeleton.h"
#include "SoapGlue.h"
#include "soapH.h"

namespace tavu::sim::soap_glue {
namespace {

// Builds the codec of one operation from its name alone: the request and response tags, then the
// generated functions that default and read the request, and those that default, serialize and put
// the response. For userLogOut the tags are "qvbw:userLogOut" and "qvbw:userLogOutResponse". The
// initializer order must match the members of Codec, and the macro fits only operations whose
// response type starts with an underscore.
#define TAVU_BW_CODEC(op)                                                                          \
    Codec<struct qvbw__##op, struct _qvbw__##op##Response>                                         \
    {                                                                                              \
        "qvbw:" #op, "qvbw:" #op "Response", soap_default_qvbw__##op, soap_get_qvbw__##op,         \
            soap_default__qvbw__##op##Response, soap_serialize__qvbw__##op##Response,              \
            soap_put__qvbw__##op##Response                                                         \
    }

BaywardPeer& peerOf(soap* context)
{
    // Undoes the conversion made when startBaywardService stores the peer's address in the hooks.
    // The cast is unchecked, so these handlers may run only on a connection of that service.
    return *static_cast<BaywardPeer*>(connectionOf(context).peer);
}

// Follows the header down to the key and stops at the first missing level. A missing key gives
// nullopt, whereas a key that is present but empty gives an empty string, and the peer can tell
// the two apart. The server gets the same function as its sessionKey hook.
SessionKey keyOf(soap* context)
{
    const SOAP_ENV__Header* header = context->header;
    if (header == nullptr || header->wsse__Security == nullptr ||
        header->wsse__Security->qvbw__QvBwSessionKeyToken == nullptr ||
        header->wsse__Security->qvbw__QvBwSessionKeyToken->bwSessionKey == nullptr) {
        return std::nullopt;
    }
    return std::string(header->wsse__Security->qvbw__QvBwSessionKeyToken->bwSessionKey);
}

// Runs a peer operation: a refusal becomes the fault, success the reply.
int outcome(soap* context, const Refusal& refused)
{
    // Whatever the handler has already put in the response stays there on a refusal; the returned
    // code is what tells serveOperation that a fault was answered.
    return refused ? answerFault(context, *refused) : SOAP_OK;
}

// Gives the connection's own parameter record for writing. Handlers whose request has fields
// assign it before they call the peer, so it is filled even when the call is refused. Those with
// an empty request leave it alone.
nlohmann::json& parameters(soap* context)
{
    return connectionOf(context).parameters;
}

// The one operation here that produces a session key; it reads none from the header.
int userLogIn(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(userLogIn), [s](auto& in, auto& out) {
        // The record gets the password only through hiddenSecret, while the peer below is given
        // the text itself. Keep the two apart when adding fields.
        parameters(s) = {{"username", journalText(in.username)},
                         {"password", hiddenSecret(in.password)}};
        std::string key;
        const Refusal refused =
            peerOf(s).userLogIn(optionalText(in.username), optionalText(in.password), key);
        out.QvBwSessionKeyToken.bwSessionKey = text(s, key);
        return outcome(s, refused);
    });
}

int userLogOut(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(userLogOut), [s](auto&, auto& out) {
        // Set ahead of the call, since a successful reply carries nothing else and the handler can
        // then end with the outcome.
        out.returnCodeOk = text(s, "");
        return outcome(s, peerOf(s).userLogOut(keyOf(s)));
    });
}

// Takes no session key and has no refusal to pass on, so a client can ask for it before logging
// in.
int getSoapInterfaceInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getSoapInterfaceInfo), [s](auto&, auto& out) {
        fillInterfaceInfo(s, peerOf(s).getSoapInterfaceInfo(), out.soapInterfaceInfo);
        return SOAP_OK;
    });
}

// Shows the pattern of the query handlers: a local record is handed to the peer, copied into the
// reply, and only then is the refusal looked at. The fill function therefore also runs on a
// refused call, and must accept a record in its default state.
int getEnclosureInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getEnclosureInfo), [s](auto&, auto& out) {
        Enclosure enclosure;
        const Refusal refused = peerOf(s).getEnclosureInfo(keyOf(s), enclosure);
        fillEnclosureInfo(s, enclosure, out.enclosureInfo);
        return outcome(s, refused);
    });
}

int getBwInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getBwInfo), [s](auto& in, auto& out) {
        parameters(s) = {{"bayNumber", in.bayNumber}};
        BwBay bay;
        bool here = false;
        // The connection's localAddress goes along so that the peer can set here, which the reply
        // carries as youAreHere.
        const Refusal refused =
            peerOf(s).getBwInfo(keyOf(s), in.bayNumber, connectionOf(s).localAddress, bay, here);
        fillBwInfo(s, bay, here, out.bwInfo);
        return outcome(s, refused);
    });
}

int getBwStatus(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getBwStatus), [s](auto& in, auto& out) {
        parameters(s) = {{"bayNumber", in.bayNumber}};
        BwBay bay;
        const Refusal refused = peerOf(s).getBwStatus(keyOf(s), in.bayNumber, bay);
        // The bay number in the reply comes from the peer's record, not from the request.
        fillBwStatus(s, bay, out.bwStatus);
        return outcome(s, refused);
    });
}

int getBwZvmMode(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getBwZvmMode), [s](auto&, auto& out) {
        // The mode has no fill function of its own; its four members are copied right here.
        ZvmModeInfo mode;
        const Refusal refused = peerOf(s).getBwZvmMode(keyOf(s), mode);
        out.zvmMode.isZvmMode = mode.isZvmMode ? true_ : false_;
        out.zvmMode.zvmUrl = text(s, mode.zvmUrl);
        out.zvmMode.zvmDomainId = text(s, mode.zvmDomainId);
        out.zvmMode.zvmDomainName = text(s, mode.zvmDomainName);
        return outcome(s, refused);
    });
}

int getBwNetworkInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getBwNetworkInfo), [s](auto& in, auto& out) {
        parameters(s) = {{"bayNumber", in.bayNumber}};
        BwBay bay;
        const Refusal refused = peerOf(s).getBwNetworkInfo(keyOf(s), in.bayNumber, bay);
        fillBwNetworkInfo(s, bay, out.bwNetworkInfo);
        return outcome(s, refused);
    });
}

int getVlanInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getVlanInfo), [s](auto&, auto& out) {
        bool enabled = false;
        std::vector<std::uint16_t> ports;
        // The peer returns the switch and the list separately, and fillVlanInfo joins them into
        // one element. Both start out defined, as disabled and empty, because the fill runs on a
        // refusal too.
        const Refusal refused = peerOf(s).getVlanInfo(keyOf(s), enabled, ports);
        fillVlanInfo(s, enabled, ports, out.vlanInfo);
        return outcome(s, refused);
    });
}

int getInterconnectTrayStatus(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getInterconnectTrayStatus), [s](auto& in, auto& out) {
        parameters(s) = {{"bayNumber", in.bayNumber}};
        TrayStatus status;
        const Refusal refused = peerOf(s).getInterconnectTrayStatus(keyOf(s), in.bayNumber, status);
        // The status record is filled without its bay, so the number is repeated from the request.
        // The same holds for the tray information below.
        fillTrayStatus(s, in.bayNumber, status, out.interconnectTrayStatus);
        return outcome(s, refused);
    });
}

int getInterconnectTrayInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getInterconnectTrayInfo), [s](auto& in, auto& out) {
        parameters(s) = {{"bayNumber", in.bayNumber}};
        Module module;
        const Refusal refused = peerOf(s).getInterconnectTrayInfo(keyOf(s), in.bayNumber, module);
        fillTrayInfo(s, in.bayNumber, module, out.interconnectTrayInfo);
        return outcome(s, refused);
    });
}

// Bay, block and byte count go to the peer exactly as they arrived; no range is checked here, so
// the peer has to judge them. The answer is a text of hexadecimal digits, which is sent unchanged.
int getInterconnectTrayVendorInfoBlock(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getInterconnectTrayVendorInfoBlock),
                          [s](auto& in, auto& out) {
                              parameters(s) = {{"bayNumber", in.bayNumber},
                                               {"blockNumber", in.blockNumber},
                                               {"numberOfBytes", in.numberOfBytes}};
                              std::string hex;
                              const Refusal refused = peerOf(s).getInterconnectTrayVendorInfoBlock(
                                  keyOf(s), in.bayNumber, in.blockNumber, in.numberOfBytes, hex);
                              out.blockData = text(s, hex);
                              return outcome(s, refused);
                          });
}

int setInterconnectTrayVendorInfoBlock(soap* s)
{
    return serveOperation(
        s, TAVU_BW_CODEC(setInterconnectTrayVendorInfoBlock), [s](auto& in, auto& out) {
            parameters(s) = {{"bayNumber", in.bayNumber},
                             {"blockNumber", in.blockNumber},
                             {"blockData", journalText(in.blockData)}};
            out.returnCodeOk = text(s, "");
            // The data text is handed on undecoded, so its length and form are for the peer to
            // judge.
            return outcome(s,
                           peerOf(s).setInterconnectTrayVendorInfoBlock(
                               keyOf(s), in.bayNumber, in.blockNumber, optionalText(in.blockData)));
        });
}

int setInterconnectTrayPower(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(setInterconnectTrayPower), [s](auto& in, auto& out) {
        // The recorded value and the one given to the peer come from the same comparison with
        // true_, so they cannot differ.
        parameters(s) = {{"bayNumber", in.bayNumber}, {"on", in.on == true_}};
        out.returnCodeOk = text(s, "");
        return outcome(s,
                       peerOf(s).setInterconnectTrayPower(keyOf(s), in.bayNumber, in.on == true_));
    });
}

int userExists(soap* s)
{
    // Spelled out by hand because the response type of this operation has no leading underscore,
    // which the macro would add. The order of the entries is the macro's.
    const Codec<struct qvbw__userExists, struct qvbw__userExistsResponse> codec{
        "qvbw:userExists",
        "qvbw:userExistsResponse",
        soap_default_qvbw__userExists,
        soap_get_qvbw__userExists,
        soap_default_qvbw__userExistsResponse,
        soap_serialize_qvbw__userExistsResponse,
        soap_put_qvbw__userExistsResponse};
    return serveOperation(s, codec, [s](auto& in, auto& out) {
        parameters(s) = {{"username", journalText(in.username)}};
        bool exists = false;
        const Refusal refused = peerOf(s).userExists(keyOf(s), optionalText(in.username), exists);
        // The response member is a pointer, so it needs storage from the context before the answer
        // can be written through it.
        out.userExists = allocate<enum xsd__boolean>(s, 1);
        *out.userExists = exists ? true_ : false_;
        return outcome(s, refused);
    });
}

int addUser(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(addUser), [s](auto& in, auto& out) {
        // As at login, the password enters the record only through hiddenSecret.
        parameters(s) = {{"username", journalText(in.username)},
                         {"password", hiddenSecret(in.password)}};
        out.returnCodeOk = text(s, "");
        return outcome(
            s, peerOf(s).addUser(keyOf(s), optionalText(in.username), optionalText(in.password)));
    });
}

int removeUser(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(removeUser), [s](auto& in, auto& out) {
        parameters(s) = {{"username", journalText(in.username)}};
        out.returnCodeOk = text(s, "");
        return outcome(s, peerOf(s).removeUser(keyOf(s), optionalText(in.username)));
    });
}

int setUserFullname(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(setUserFullname), [s](auto& in, auto& out) {
        parameters(s) = {{"username", journalText(in.username)},
                         {"fullname", journalText(in.fullname)}};
        out.returnCodeOk = text(s, "");
        return outcome(s, peerOf(s).setUserFullname(keyOf(s), optionalText(in.username),
                                                    optionalText(in.fullname)));
    });
}

int setUserBayAcl(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(setUserBayAcl), [s](auto& in, auto& out) {
        // Converted once and used twice, so the record shows the very text the peer is given. A
        // number outside the table travels on as its decimal text.
        const std::string acl = aclText(in.acl);
        parameters(s) = {{"username", journalText(in.username)}, {"acl", acl}};
        out.returnCodeOk = text(s, "");
        return outcome(s, peerOf(s).setUserBayAcl(keyOf(s), optionalText(in.username), acl));
    });
}

int addUserBayAccess(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(addUserBayAccess), [s](auto& in, auto& out) {
        // The selection is copied out of the generated arrays first; the record and the peer then
        // work from the same copy. Bays sent with access false are still in it.
        const BaySelection bays = readBaySelection(in.bays);
        parameters(s) = {{"username", journalText(in.username)}, {"bays", toJson(bays)}};
        out.returnCodeOk = text(s, "");
        return outcome(s, peerOf(s).addUserBayAccess(keyOf(s), optionalText(in.username), bays));
    });
}

int getUserInfo(soap* s)
{
    return serveOperation(s, TAVU_BW_CODEC(getUserInfo), [s](auto& in, auto& out) {
        parameters(s) = {{"username", journalText(in.username)}};
        BwUser user;
        const Refusal refused = peerOf(s).getUserInfo(keyOf(s), optionalText(in.username), user);
        // For a user in its default state the reply still has full-length bay lists, since
        // fillUserInfo writes an item for each bay.
        fillUserInfo(s, user, out.userInfo);
        return outcome(s, refused);
    });
}

// Finds the handler by the tag of the request element, which must already be in s->tag, and lets
// it serve the rest of the request. A new operation needs both a handler and a row in this table,
// as a handler without a row is never reached.
int dispatch(soap* s)
{
    static const std::pair<const char*, int (*)(soap*)> operations[]{
        {"qvbw:getSoapInterfaceInfo", getSoapInterfaceInfo},
        {"qvbw:getEnclosureInfo", getEnclosureInfo},
        {"qvbw:getBwInfo", getBwInfo},
        {"qvbw:getBwStatus", getBwStatus},
        {"qvbw:getBwZvmMode", getBwZvmMode},
        {"qvbw:getBwNetworkInfo", getBwNetworkInfo},
        {"qvbw:getVlanInfo", getVlanInfo},
        {"qvbw:getInterconnectTrayStatus", getInterconnectTrayStatus},
        {"qvbw:getInterconnectTrayInfo", getInterconnectTrayInfo},
        {"qvbw:getInterconnectTrayVendorInfoBlock", getInterconnectTrayVendorInfoBlock},
        {"qvbw:setInterconnectTrayVendorInfoBlock", setInterconnectTrayVendorInfoBlock},
        {"qvbw:setInterconnectTrayPower", setInterconnectTrayPower},
        {"qvbw:userLogIn", userLogIn},
        {"qvbw:userLogOut", userLogOut},
        {"qvbw:userExists", userExists},
        {"qvbw:addUser", addUser},
        {"qvbw:removeUser", removeUser},
        {"qvbw:setUserFullname", setUserFullname},
        {"qvbw:setUserBayAcl", setUserBayAcl},
        {"qvbw:addUserBayAccess", addUserBayAccess},
        {"qvbw:getUserInfo", getUserInfo},
    };
    // Matched through the namespace table, so any prefix the client binds to
    // the Bayward namespace works.
    for (const auto& [tag, serve] : operations) {
        if (soap_match_tag(s, s->tag, tag) == SOAP_OK) {
            return serve(s);
        }
    }
    // Sets the context's error and returns it in one step, so the caller sees the same code in
    // both places.
    return s->error = SOAP_NO_METHOD;
}

} // namespace

// Describes the service in the hooks and starts an HTTPS server with them. The caller owns the
// returned service. The peer is held by address only, so it must outlive the service.
std::unique_ptr<RunningService> startBaywardService(const std::string& address, BaywardPeer& peer,
                                                    const ServiceContext& context,
                                                    std::string& error)
{
    SoapServiceHooks hooks;
    hooks.service = "bayward";
    hooks.path = "/qvbw";
    hooks.soapVersion = 2;
    hooks.namespaces = namespaces;
    hooks.serveRequest = dispatch;
    hooks.sessionKey = keyOf;
    hooks.peer = &peer;
    auto server = std::make_unique<HttpsServer>(context.journal, context.faults);
    // The hooks are moved into the server and must not be used after this call. A result other
    // than 0 means that it did not start; the server object is then destroyed on return, and the
    // reason is left to the error argument.
    if (server->start(address, context.port, context.certificatePath, std::move(hooks), error) !=
        0) {
        return nullptr;
    }
    return server;
}

} // namespace tavu::sim::soap_glue
