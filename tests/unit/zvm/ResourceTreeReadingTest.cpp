// The two replies whose objects nest deepest, an enclosure and a whole domain, read through the
// client stubs. Each fixture carries every member of every class in its tree, the
// resource-domain classes it reaches included, each with its own value, so a member the binding
// does not read, reads under another tag or into another member shows up.
//
// Completeness is checked by writing the objects read back out and comparing the leaves with
// the fixture's, in order (ResourceTreeValuesTest.cpp checks members of each class by type).

#include "CaptureTransport.h"
#include "XmlLeaves.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace resource_tree_reading_test {
namespace {

using tavu::test::CaptureTransport;
using tavu::test::expectSameLeaves;
using tavu::test::leavesBelow;

// The object written as one element through the binding's writer.
template <typename T>
std::string written(CaptureTransport& transport, const T& object, const char* tag)
{
    transport.setReply({});
    struct soap* soap = transport.soap();
    soap_set_omode(soap, SOAP_XML_TREE);
    if (soap_begin_send(soap) != SOAP_OK || object.soap_out(soap, tag, 0, "") != SOAP_OK ||
        soap_end_send(soap) != SOAP_OK) {
        ADD_FAILURE() << "writing failed with " << soap->error;
        return {};
    }
    return transport.sent();
}

// Reads the fixture through the stub, writes the object the response holds back out and
// compares the leaves below the response element with the fixture's.
template <typename Request, typename Response, typename Stub, typename Member>
void expectEveryMemberRead(const std::string& name, Stub stub, Member member,
                           const std::string& responseName, const char* tag)
{
    CaptureTransport transport;
    Response response;
    ASSERT_EQ(tavu::test::receiveFixture<Request>(transport, name, stub, response), SOAP_OK);
    const auto* object = response.*member;
    ASSERT_NE(object, nullptr);
    const std::string xml = tavu::test::fixture("replies/" + name);
    const auto fixture = leavesBelow(xml, "Envelope/Body/" + responseName + "/");
    ASSERT_GT(fixture.size(), 800u) << "the fixture lost its tree";
    expectSameLeaves(fixture, leavesBelow(written(transport, *object, tag), ""));
}

TEST(ZvmResourceTree, EnclosureReadsEveryMember)
{
    expectEveryMemberRead<zvm::_qvzvm__showEnclosure, zvm::_qvzvm__showEnclosureResponse>(
        "showEnclosure-every-member.xml", zvm::soap_call___qvzvm__showEnclosure,
        &zvm::_qvzvm__showEnclosureResponse::enclosure, "showEnclosureResponse", "qvzvm:enclosure");
}

TEST(ZvmResourceTree, DomainReadsEveryMember)
{
    expectEveryMemberRead<zvm::_qvzvm__showZvDomain, zvm::_qvzvm__showZvDomainResponse>(
        "showZvDomain-every-member.xml", zvm::soap_call___qvzvm__showZvDomain,
        &zvm::_qvzvm__showZvDomainResponse::zvDomain, "showZvDomainResponse", "qvzvm:zvDomain");
}

} // namespace
} // namespace resource_tree_reading_test
