// Members held by reference: a nil or absent element leaves the pointer null
// instead of a record of defaults, and a failing record leaves it null too.

#include "FragmentIo.h"
#include "soapH.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

using tavu::test::FragmentIo;

using tavu::test::sameText;

// The five children of one record, without the element around them, so that each case can put them
// under a root of its own. The qvbw prefix works only inside a root that declares it.
const char* const kCertificate = "<qvbw:subjectCommonName>oa.test</qvbw:subjectCommonName>"
                                 "<qvbw:organizationName>o</qvbw:organizationName>"
                                 "<qvbw:cityOrLocality>c</qvbw:cityOrLocality>"
                                 "<qvbw:stateOrProvince>s</qvbw:stateOrProvince>"
                                 "<qvbw:country>FI</qvbw:country>";

// rc is the code the whole read ends with, whether the reader or the end of the message set it. A
// null commonName demands a null pointer even where rc is SOAP_OK, as for the nil element in lax
// mode.
struct PointerCase {
    const char* what;
    const char* xml; // its root carries the namespace declarations at %s
    bool strict;
    int rc;
    const char* commonName; // expected record behind the pointer, or null
};

TEST(BaywardPointers, ReaderFollowsReferencesAndKeepsNilNull)
{
    const std::string certificate = kCertificate;
    const std::string wrongTag = "<qvbw:other%s>" + certificate + "</qvbw:other>";
    const std::string nilWithChildren =
        "<qvbw:certificateData%s xsi:nil=\"true\">" + certificate + "</qvbw:certificateData>";
    const std::string plain = "<qvbw:certificateData%s>" + certificate + "</qvbw:certificateData>";
    const std::string missingName = "<qvbw:certificateData%s><qvbw:country>FI</qvbw:country>"
                                    "</qvbw:certificateData>";
    const std::string notAReference =
        "<qvbw:certificateData%s href=\"c1\">" + certificate + "</qvbw:certificateData>";
    // The rows borrow c_str() from the strings above, so those must stay alive and unchanged while
    // the array is in use.
    const PointerCase cases[] = {
        {"another element", wrongTag.c_str(), false, SOAP_TAG_MISMATCH, nullptr},
        {"nil element with children", nilWithChildren.c_str(), false, SOAP_OK, nullptr},
        // The runtime of 2.8.124 refuses content inside a nil element in
        // strict mode (53) where lax reading skips it. Harmless: the program
        // reads in lax mode.
        {"nil element with children", nilWithChildren.c_str(), true, SOAP_END_TAG, nullptr},
        {"record", plain.c_str(), true, SOAP_OK, "oa.test"},
        {"href without #", notAReference.c_str(), false, SOAP_OK, "oa.test"},
        {"record missing a required member", missingName.c_str(), true, SOAP_OCCURS, nullptr},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (c.strict ? " (strict)" : " (lax)"));
        FragmentIo io;
        std::string xml = c.xml;
        // Puts the declarations into the root's start tag, right after the element name. Each xml
        // text needs its %s: without one, find gives npos and replace throws std::out_of_range.
        xml.replace(xml.find("%s"), 2, FragmentIo::declarations());
        ASSERT_EQ(io.beginRead(xml, c.strict), SOAP_OK);
        _qvbw__x509certificateData* cell = nullptr;
        // A null result means the read failed, while a nil element gives a non-null result and
        // leaves cell null. So read tells whether it worked, and cell whether there is a record.
        _qvbw__x509certificateData** read = soap_in_PointerTo_qvbw__x509certificateData(
            io.context(), "qvbw:certificateData", &cell, nullptr);
        // endRead runs only after the reader succeeded; otherwise the code to compare is the one
        // the reader left in the context.
        const int rc = read == nullptr ? io.context()->error : io.endRead();
        EXPECT_EQ(rc, c.rc);
        if (c.commonName == nullptr) {
            EXPECT_EQ(cell, nullptr);
        } else {
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(sameText(cell->subjectCommonName, c.commonName));
        }
    }
}

TEST(BaywardPointers, NilExtraDataOfTwoFactorSettingsStaysNull)
{
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lax");
        FragmentIo io;
        const std::string xml = "<qvbw:tfaSettings" + FragmentIo::declarations() +
                                "><qvbw:enableTwoFactor>true</qvbw:enableTwoFactor>"
                                "<qvbw:enableCrl>false</qvbw:enableCrl>"
                                "<qvbw:subjectAltName>false</qvbw:subjectAltName>"
                                "<qvbw:extraData xsi:nil=\"true\"/></qvbw:tfaSettings>";
        ASSERT_EQ(io.beginRead(xml, strict), SOAP_OK);
        _qvbw__tfaSettings settings;
        // Here the nil element has no content, so strict mode accepts it too, unlike the nil root
        // with children in the test above.
        ASSERT_NE(soap_in__qvbw__tfaSettings(io.context(), "qvbw:tfaSettings", &settings, nullptr),
                  nullptr);
        EXPECT_EQ(io.endRead(), SOAP_OK);
        EXPECT_EQ(settings.enableTwoFactor, true_);
        EXPECT_EQ(settings.extraData, nullptr);
    }
}

} // namespace
