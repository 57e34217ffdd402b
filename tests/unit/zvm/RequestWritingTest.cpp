// Requests of the thirteen domain-manager operations, captured on the wire and compared with
// hand-written expectations: element names, member order, declared defaults, SOAP action and
// the security header.

#include "CaptureTransport.h"
#include "GlobalBinding.h"
#include "TavuNamespaces.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace request_writing_test {
namespace {

using tavu::test::CaptureTransport;
using tavu::test::elementText;
using tavu::test::goldenFixture;

// The path must stay in step with the request line that ThirteenOperations expects, "POST /zv
// HTTP/1.1".
constexpr const char* kEndpoint = "https://127.0.0.1/zv";
// Besides being the response namespace of resource-model operations, this URI starts the SOAP
// action of every operation, including those whose elements belong to the resource domain.
constexpr const char* kModelUri = tavu::soapns::kZvmResourceModelNamespace;
constexpr const char* kDomainUri = tavu::soapns::kZvmResourceDomainNamespace;

// A reply carrying only the empty response element, so the call completes.
std::string emptyResponse(const std::string& element, bool domainNamespace)
{
    // The prefix m is arbitrary, but the URI bound to it is not: gSOAP matches an element by
    // namespace and local name. For "showEnclosure" and false the body is m:showEnclosureResponse,
    // with m bound to kModelUri.
    return tavu::test::httpReply(
        std::string("<?xml version=\"1.0\"?><e:Envelope"
                    " xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:m=\"") +
        (domainNamespace ? kDomainUri : kModelUri) + "\"><e:Body><m:" + element +
        "Response/></e:Body></e:Envelope>");
}

// One row drives one captured call. The test builds the canned reply from operation and
// domainNamespace, runs call on the transport's context, then compares the bytes sent with the
// golden file.
struct RequestCase {
    // The bare name is used three times: in the request element, with "Response" appended in the
    // reply, and as the last part of the SOAP action.
    const char* operation;
    // File name below requests/. It also labels the row in failure output, because operation alone
    // does not tell the two userLogIn rows apart.
    const char* golden;
    bool domainNamespace; // request and response elements of the resource domain
    bool loggedIn;        // a session key is attached before the call
    // Hides the request and response types, so rows for different operations fit in one array. The
    // result is the stub's gSOAP status code.
    std::function<int(struct soap*)> call;
};

// Request and Response have to be named by the caller, since a lambda cannot be matched against
// std::function during deduction; with Request given, the lambda simply converts. Stub is deduced
// from the argument.
template <typename Request, typename Response, typename Stub>
int callWith(struct soap* soap, Stub stub, const std::function<void(Request&)>& fill = {})
{
    // Members that fill leaves alone go out with the initial values of their class, which is how
    // declared defaults reach the golden files. Both objects die on return, so a test can look
    // only at the status code and the captured bytes.
    Request request;
    Response response;
    // Operations without arguments pass no filler, and calling an empty std::function would throw
    // std::bad_function_call.
    if (fill) {
        fill(request);
    }
    // The null argument is the SOAP action. The generated stub then uses the one from the
    // interface definition, and that is the value the SOAPAction check sees.
    return stub(soap, kEndpoint, nullptr, &request, &response);
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): shared test table
char password[] = "s3cr&t<1";

// Fourteen rows cover thirteen operations, because userLogIn is written once with and once without
// a password. A row's flags must agree with the types its lambda names, as the compiler does not
// connect the two.
const RequestCase requestCases[] = {
    {"userLogIn", "userLogIn.xml", false, false,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__userLogIn, zvm::_qvzvm__userLogInResponse>(
             soap, zvm::soap_call___qvzvm__userLogIn, [](zvm::_qvzvm__userLogIn& r) {
                 r.username = "operator";
                 // The value contains an ampersand and a less-than sign, which cannot stand
                 // unescaped in XML text, so this row also covers escaping.
                 r.password = password;
             });
     }},
    {"userLogIn", "userLogIn-no-password.xml", false, false,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__userLogIn, zvm::_qvzvm__userLogInResponse>(
             soap, zvm::soap_call___qvzvm__userLogIn,
             [](zvm::_qvzvm__userLogIn& r) { r.username = "operator"; });
     }},
    {"userLogOut", "userLogOut.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__userLogOut, zvm::_qvzvm__userLogOutResponse>(
             soap, zvm::soap_call___qvzvm__userLogOut);
     }},
    {"getDomainMode", "getDomainMode.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__getDomainMode, zvm::_qvzvm__getDomainModeResponse>(
             soap, zvm::soap_call___qvzvm__getDomainMode);
     }},
    {"getCurrentAccessLevel", "getCurrentAccessLevel.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__getCurrentAccessLevel,
                         zvm::_qvzvm__getCurrentAccessLevelResponse>(
             soap, zvm::soap_call___qvzvm__getCurrentAccessLevel);
     }},
    {"getUserInfo", "getUserInfo.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__getUserInfo, zvm::_qvzvm__getUserInfoResponse>(
             soap, zvm::soap_call___qvzvm__getUserInfo,
             [](zvm::_qvzvm__getUserInfo& r) { r.username = "viewer"; });
     }},
    {"showZvDomain", "showZvDomain.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__showZvDomain, zvm::_qvzvm__showZvDomainResponse>(
             soap, zvm::soap_call___qvzvm__showZvDomain, [](zvm::_qvzvm__showZvDomain& r) {
                 r.toDepth = 1;
                 r.showConfig = true;
                 r.showStatus = true;
             });
     }},
    {"showEnetInterConnectLinks", "showEnetInterConnectLinks.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__showEnetInterConnectLinks,
                         zvm::_qvzvm__showEnetInterConnectLinksResponse>(
             soap, zvm::soap_call___qvzvm__showEnetInterConnectLinks,
             [](zvm::_qvzvm__showEnetInterConnectLinks& r) {
                 r.depth = 3;
                 r.showInformation = true;
                 r.showStatus = true;
             });
     }},
    {"showEnclosure", "showEnclosure.xml", false, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvm__showEnclosure, zvm::_qvzvm__showEnclosureResponse>(
             soap, zvm::soap_call___qvzvm__showEnclosure, [](zvm::_qvzvm__showEnclosure& r) {
                 r.id = "enc-0";
                 r.toDepth = 2;
                 r.showInformation = true;
                 r.showStatus = true;
             });
     }},
    {"getZvUniqueConfiguration", "getZvUniqueConfiguration.xml", true, true,
     [](struct soap* soap) {
         // The request types are qvzvd while the stub is qvzvm: the operation belongs to the same
         // port type as the others and only its elements come from the resource domain. That is
         // why domainNamespace changes the element prefix but not the SOAP action.
         return callWith<zvm::_qvzvd__getZvUniqueConfiguration,
                         zvm::_qvzvd__getZvUniqueConfigurationResponse>(
             soap, zvm::soap_call___qvzvm__getZvUniqueConfiguration);
     }},
    {"showDomainOverview", "showDomainOverview.xml", true, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvd__showDomainOverview, zvm::_qvzvd__showDomainOverviewResponse>(
             soap, zvm::soap_call___qvzvm__showDomainOverview);
     }},
    {"showExternalManager", "showExternalManager.xml", true, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvd__showExternalManager,
                         zvm::_qvzvd__showExternalManagerResponse>(
             soap, zvm::soap_call___qvzvm__showExternalManager);
     }},
    {"getZvBaseConfiguration", "getZvBaseConfiguration.xml", true, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvd__getZvBaseConfiguration,
                         zvm::_qvzvd__getZvBaseConfigurationResponse>(
             soap, zvm::soap_call___qvzvm__getZvBaseConfiguration);
     }},
    {"showManagedObjects", "showManagedObjects.xml", true, true,
     [](struct soap* soap) {
         return callWith<zvm::_qvzvd__showManagedObjects, zvm::_qvzvd__showManagedObjectsResponse>(
             soap, zvm::soap_call___qvzvm__showManagedObjects,
             [](zvm::_qvzvd__showManagedObjects& r) {
                 r.showEnclosures = true;
                 r.showEnetZvModuleG1s = true;
             });
     }},
};

TEST(ZvmRequestWriting, ThirteenOperations)
{
    for (const auto& c : requestCases) {
        SCOPED_TRACE(c.golden);
        // The prefix is compared as text, for example "qvzvd:showDomainOverview", so renaming a
        // prefix in the namespace table breaks the lookup even if the URI stays the same.
        const std::string element =
            std::string(c.domainNamespace ? "qvzvd:" : "qvzvm:") + c.operation;
        // A new transport for each row keeps a session key from reaching the next one; the log-in
        // rows rely on having no header. The reply is supplied before the call because the stub
        // sends and receives in one step.
        CaptureTransport transport(emptyResponse(c.operation, c.domainNamespace));
        if (c.loggedIn) {
            // This key also needs escaping, here within the header.
            tavu::test::attachZvmSessionKey(transport.soap(), "k<3&y");
        }
        // A failed call ends the whole test, not just this row, since the checks below need a
        // complete request.
        ASSERT_EQ(c.call(transport.soap()), SOAP_OK) << transport.sent();

        // Searching backwards from position 0 can only match at the start, so the result is 0 for
        // a matching prefix and npos otherwise.
        EXPECT_EQ(transport.sent().rfind("POST /zv HTTP/1.1\r\n", 0), 0U);
        // The quotation marks are part of the field value.
        EXPECT_EQ(transport.sentField("SOAPAction"),
                  std::string("\"") + kModelUri + "/zvmPortType/" + c.operation + "\"");
        const std::string xml = transport.sentXml();
        EXPECT_EQ(elementText(xml, element), goldenFixture(std::string("requests/") + c.golden));
        // elementText returns an element with its own tags, so wrapping the request in a bare body
        // must reproduce the body exactly. A second child or an attribute on the body would fail
        // here.
        EXPECT_EQ(elementText(xml, "SOAP-ENV:Body"),
                  "<SOAP-ENV:Body>" + elementText(xml, element) + "</SOAP-ENV:Body>")
            << "the request element is the body's only child";
        if (c.loggedIn) {
            EXPECT_EQ(elementText(xml, "SOAP-ENV:Header"), goldenFixture("security-header.xml"));
        } else {
            EXPECT_EQ(xml.find("SOAP-ENV:Header"), std::string::npos);
        }
    }
}

TEST(ZvmRequestWriting, NullSessionKeyIsSentAsNil)
{
    CaptureTransport transport(emptyResponse("getDomainMode", false));
    // Attaching a null key differs from attaching none: the header is still written, with the key
    // marked nil.
    tavu::test::attachZvmSessionKey(transport.soap(), nullptr);
    // The additional parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    ASSERT_EQ((callWith<zvm::_qvzvm__getDomainMode, zvm::_qvzvm__getDomainModeResponse>(
                  transport.soap(), zvm::soap_call___qvzvm__getDomainMode)),
              SOAP_OK);
    EXPECT_EQ(elementText(transport.sentXml(), "SOAP-ENV:Header"),
              goldenFixture("security-header-nil-key.xml"));
}

TEST(ZvmRequestWriting, RequestsGoOutAsSoap12)
{
    CaptureTransport transport(emptyResponse("getDomainMode", false));
    ASSERT_EQ((callWith<zvm::_qvzvm__getDomainMode, zvm::_qvzvm__getDomainModeResponse>(
                  transport.soap(), zvm::soap_call___qvzvm__getDomainMode)),
              SOAP_OK);
    // Only the start is compared, because parameters such as a charset may follow the media type.
    // SOAP 1.1 would use text/xml here.
    EXPECT_EQ(transport.sentField("Content-Type").rfind("application/soap+xml", 0), 0U);
    // The match requires the envelope namespace to be the first attribute after the tag name, so
    // the order of declarations counts too.
    EXPECT_NE(transport.sentXml().find(
                  "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""),
              std::string::npos);
}

} // namespace
} // namespace request_writing_test
