// The server side of the binding, which the domain-manager simulator builds on: a request that
// the client stubs write is dispatched to the operation, and the operation's answer reads back
// through the client stub.

#include "CaptureTransport.h"
#include "DomainOperations.h"
#include "GlobalBinding.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>

namespace zvm {

// The operations of a minimal domain manager: it knows one user and one session.
int __qvzvm__userLogIn(struct soap* soap, _qvzvm__userLogIn* request,
                       _qvzvm__userLogInResponse* response)
{
    if (request->username != "operator" || !request->password ||
        std::string(request->password) != "secret") {
        return soap_receiver_fault(soap, "PERMISSION-DENIED: bad credentials", nullptr);
    }
    response->QvZvmSessionKeyToken = soap_new_qvzvm__QvZvmSessionKeyToken(soap);
    response->QvZvmSessionKeyToken->zvmSessionKey = "key-1";
    return SOAP_OK;
}

int __qvzvm__getDomainMode(struct soap* /*soap*/, _qvzvm__getDomainMode* /*request*/,
                           _qvzvm__getDomainModeResponse* response)
{
    response->controlMode = qvzvm__ZvDomainControlMode__MODE_POTENTIAL_LOCAL;
    response->domainName = "simulated";
    return SOAP_OK;
}

#define TAVU_ZVM_UNUSED_OPERATION(operation, request, response)                                    \
    int __qvzvm__##operation(struct soap*, request*, response*)                                    \
    {                                                                                              \
        return SOAP_OK;                                                                            \
    }
TAVU_ZVM_UNUSED_OPERATION(userLogOut, _qvzvm__userLogOut, _qvzvm__userLogOutResponse)
TAVU_ZVM_UNUSED_OPERATION(getCurrentAccessLevel, _qvzvm__getCurrentAccessLevel,
                          _qvzvm__getCurrentAccessLevelResponse)
TAVU_ZVM_UNUSED_OPERATION(getUserInfo, _qvzvm__getUserInfo, _qvzvm__getUserInfoResponse)
TAVU_ZVM_UNUSED_OPERATION(showZvDomain, _qvzvm__showZvDomain, _qvzvm__showZvDomainResponse)
TAVU_ZVM_UNUSED_OPERATION(showEnetInterConnectLinks, _qvzvm__showEnetInterConnectLinks,
                          _qvzvm__showEnetInterConnectLinksResponse)
TAVU_ZVM_UNUSED_OPERATION(showEnclosure, _qvzvm__showEnclosure, _qvzvm__showEnclosureResponse)
TAVU_ZVM_UNUSED_OPERATION(getZvUniqueConfiguration, _qvzvd__getZvUniqueConfiguration,
                          _qvzvd__getZvUniqueConfigurationResponse)
TAVU_ZVM_UNUSED_OPERATION(showDomainOverview, _qvzvd__showDomainOverview,
                          _qvzvd__showDomainOverviewResponse)
TAVU_ZVM_UNUSED_OPERATION(showExternalManager, _qvzvd__showExternalManager,
                          _qvzvd__showExternalManagerResponse)
TAVU_ZVM_UNUSED_OPERATION(getZvBaseConfiguration, _qvzvd__getZvBaseConfiguration,
                          _qvzvd__getZvBaseConfigurationResponse)
TAVU_ZVM_UNUSED_OPERATION(showManagedObjects, _qvzvd__showManagedObjects,
                          _qvzvd__showManagedObjectsResponse)

} // namespace zvm

namespace {

using tavu::test::CaptureTransport;

// What the server answers to the request that the client wrote. Without a listening socket the
// runtime answers in CGI form ("Status: 500 ..."); a simulator on a socket sends the HTTP status
// line that stands in its place here.
std::string serve(const std::string& request)
{
    CaptureTransport server(request);
    zvm::soap_serve(server.soap());
    std::string answer = server.sent();
    if (answer.rfind("Status: ", 0) == 0) {
        answer.replace(0, 8, "HTTP/1.1 ");
    }
    return answer;
}

TEST(ZvmServerDispatch, RequestRoundTrip)
{
    CaptureTransport client;
    tavu::test::attachZvmSessionKey(client.soap(), "key-1");
    zvm::_qvzvm__getDomainMode request;
    zvm::_qvzvm__getDomainModeResponse response;
    // This call has no reply to read; only what it sent counts. A fresh context reads the reply.
    (void)zvm::soap_call___qvzvm__getDomainMode(client.soap(), "https://127.0.0.1/zv", nullptr,
                                                &request, &response);
    const std::string answer = serve(client.sent());
    ASSERT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0U) << answer;

    client.setReply(answer);
    ASSERT_EQ(zvm::soap_call___qvzvm__getDomainMode(client.soap(), "https://127.0.0.1/zv", nullptr,
                                                    &request, &response),
              SOAP_OK);
    EXPECT_EQ(response.controlMode, zvm::qvzvm__ZvDomainControlMode__MODE_POTENTIAL_LOCAL);
    EXPECT_EQ(response.domainName, "simulated");
    EXPECT_EQ(response.wsdlVersion, 1);
}

TEST(ZvmServerDispatch, OperationFaultReachesTheClient)
{
    static char wrong[] = "wrong";
    zvm::_qvzvm__userLogIn request;
    request.username = "operator";
    request.password = wrong;
    zvm::_qvzvm__userLogInResponse response;
    CaptureTransport client;
    (void)zvm::soap_call___qvzvm__userLogIn(client.soap(), "https://127.0.0.1/zv", nullptr,
                                            &request, &response);
    CaptureTransport reader(serve(client.sent()));
    // The runtime's code depends on how it resolves the fault code's prefix; callers go by the
    // reason text.
    EXPECT_NE(zvm::soap_call___qvzvm__userLogIn(reader.soap(), "https://127.0.0.1/zv", nullptr,
                                                &request, &response),
              SOAP_OK);
    EXPECT_STREQ(tavu::test::faultReasonText(reader.soap()), "PERMISSION-DENIED: bad credentials");
    EXPECT_EQ(response.QvZvmSessionKeyToken, nullptr);
}

using Call = int (*)(struct soap*);

// One call of an operation with default request and response objects.
template <typename Request, typename Response,
          int (*Stub)(struct soap*, const char*, const char*, Request*, Response*)>
int callWithDefaults(struct soap* soap)
{
    Request request;
    Response response;
    return Stub(soap, "https://127.0.0.1/zv", nullptr, &request, &response);
}

struct Operation {
    const char* name;
    Call call;
};

#define TAVU_SIMULATED_HERE(ns, op)
#define TAVU_NOT_SIMULATED(ns, op)                                                                 \
    Operation{#op,                                                                                 \
              &callWithDefaults<zvm::TAVU_ZVM_REQUEST(ns, op), zvm::TAVU_ZVM_RESPONSE(ns, op),     \
                                &zvm::soap_call___qvzvm__##op>},
const Operation unsimulated[] = {TAVU_ZVM_OPERATIONS(TAVU_SIMULATED_HERE, TAVU_NOT_SIMULATED)};
#undef TAVU_NOT_SIMULATED
#undef TAVU_SIMULATED_HERE

// Every operation of the interface that the simulator does not carry out goes out with its
// own SOAP action, reaches the shared answer through the dispatcher, and the client sees a fault
// that names it, not a success.
TEST(ZvmServerDispatch, UnsimulatedOperationsAnswerWithAFault)
{
    ASSERT_EQ(std::size(unsimulated), 149U);
    for (const auto& op : unsimulated) {
        SCOPED_TRACE(op.name);
        CaptureTransport client;
        (void)op.call(client.soap());
        EXPECT_EQ(client.sentField("SOAPAction"),
                  std::string("\"http://zvm.invalid/dvz/net/zvm/resourceModel/zvmPortType/") +
                      op.name + "\"");
        const std::string answer = serve(client.sent());
        EXPECT_EQ(answer.rfind("HTTP/1.1 500 ", 0), 0U) << answer.substr(0, 60);

        CaptureTransport reader(answer);
        EXPECT_NE(op.call(reader.soap()), SOAP_OK);
        const std::string expected = std::string("Operation ") + op.name + " is not simulated";
        EXPECT_STREQ(tavu::test::faultReasonText(reader.soap()), expected.c_str());
    }
}

} // namespace
