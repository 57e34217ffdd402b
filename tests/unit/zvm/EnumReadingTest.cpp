// Enumeration texts from the domain manager are read leniently: a peer newer than this
// program may send values it does not know, and that must not fail a whole reply.

#include "CaptureTransport.h"
#include "zvmH.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::CaptureTransport;

constexpr int kUntouched = 12345;

template <typename Enum, int (*Read)(struct soap*, const char*, Enum*)>
int readAs(struct soap* soap, const char* text, int* value)
{
    auto held = static_cast<Enum>(*value);
    const int rc = Read(soap, text, &held);
    *value = static_cast<int>(held);
    return rc;
}

using Reader = int (*)(struct soap*, const char*, int*);
const Reader power = &readAs<zvm::qvzvm__Power, &zvm::soap_s2qvzvm__Power>;
const Reader fcSpeed = &readAs<zvm::qvzvm__FcSpeed, &zvm::soap_s2qvzvm__FcSpeed>;
const Reader physLayer =
    &readAs<zvm::qvzvm__EnetModulePortPhysLayer, &zvm::soap_s2qvzvm__EnetModulePortPhysLayer>;
const Reader fcoeSpeed =
    &readAs<zvm::qvzvd__FCoEPreDefinedPortSpeed, &zvm::soap_s2qvzvd__FCoEPreDefinedPortSpeed>;
const Reader dcbxReason = &readAs<zvm::qvzvd__DCBXReason, &zvm::soap_s2qvzvd__DCBXReason>;

struct ReadCase {
    const char* what;
    Reader read;
    const char* text;
    bool strict;
    int rc;
    int value; // kUntouched: nothing stored
};

const ReadCase readCases[] = {
    {"listed text", power, "POWER-REBOOT", false, SOAP_OK, 3},
    {"listed text, strict", power, "POWER-REBOOT", true, SOAP_OK, 3},
    {"case differs", power, "power-reboot", false, SOAP_OK, 0},
    {"unknown word", power, "POWER-SAVING", false, SOAP_OK, 0},
    {"unknown word, strict", power, "POWER-SAVING", true, SOAP_OK, 0},
    {"empty text", power, "", false, SOAP_OK, 0},
    {"sign before digit", power, "-1", true, SOAP_OK, 0},
    {"blank before digit", power, " 4", true, SOAP_OK, 0},
    {"number in range", power, "4", false, SOAP_OK, 4},
    {"number beyond the texts", power, "5", false, SOAP_OK, 5},
    {"number beyond the texts, strict", power, "5", true, SOAP_TYPE, kUntouched},
    {"digit then letter", power, "4x", false, SOAP_TYPE, kUntouched},
    {"digit then blank", power, "4 ", false, SOAP_TYPE, kUntouched},
    {"number too large for the value", power, "99999999999", false, SOAP_TYPE, kUntouched},
    {"table before number: 8", fcSpeed, "8", false, SOAP_OK, 0},
    {"table before number: 1", fcSpeed, "1", false, SOAP_OK, 3},
    {"table before number: 0", fcSpeed, "0", false, SOAP_OK, 4},
    {"number not in the table", fcSpeed, "16", false, SOAP_OK, 16},
    {"number not in the table, strict", fcSpeed, "16", true, SOAP_TYPE, kUntouched},
    {"text with digits and hyphen", physLayer, "1000-SX", false, SOAP_OK, 4},
    {"unlisted digits and hyphen", physLayer, "1000-LX", false, SOAP_TYPE, kUntouched},
    {"unlisted word", physLayer, "OPTICAL", false, SOAP_OK, 0},
    {"numbered values", fcoeSpeed, "8", false, SOAP_OK, 8},
    {"gap in numbered values, strict", fcoeSpeed, "3", true, SOAP_OK, 3},
    {"text with a blank", dcbxReason, "Peer disabled", false, SOAP_OK, 2},
};

TEST(ZvmEnumReading, FollowsTheLenientRules)
{
    for (const auto& c : readCases) {
        SCOPED_TRACE(c.what);
        CaptureTransport transport;
        struct soap* soap = transport.soap();
        if (c.strict) {
            soap_set_mode(soap, SOAP_XML_STRICT);
        }
        int value = kUntouched;
        EXPECT_EQ(c.read(soap, c.text, &value), c.rc);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(soap->error, c.rc);
    }
}

TEST(ZvmEnumReading, NullTextKeepsValueAndError)
{
    CaptureTransport transport;
    int value = kUntouched;
    EXPECT_EQ(power(transport.soap(), nullptr, &value), SOAP_OK);
    EXPECT_EQ(value, kUntouched);
}

TEST(ZvmEnumWriting, GivesTheTextOrTheNumber)
{
    CaptureTransport transport;
    struct soap* soap = transport.soap();
    EXPECT_STREQ(zvm::soap_qvzvm__Power2s(soap, zvm::qvzvm__Power__POWER_STAGED_OFF),
                 "POWER-STAGED-OFF");
    EXPECT_STREQ(zvm::soap_qvzvm__Power2s(soap, static_cast<zvm::qvzvm__Power>(9)), "9");
    EXPECT_STREQ(zvm::soap_qvzvm__Power2s(soap, static_cast<zvm::qvzvm__Power>(-1)), "-1");
    EXPECT_STREQ(zvm::soap_qvzvd__DCBXReason2s(soap, zvm::qvzvd__DCBXReason__Peer_x0020disabled),
                 "Peer disabled");
    EXPECT_STREQ(zvm::soap_qvzvm__EnetLinkSpeed2s(soap, zvm::qvzvm__EnetLinkSpeed___10000),
                 "10000");
}

} // namespace
