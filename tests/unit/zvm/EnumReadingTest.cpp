// Enumeration texts from the domain manager are read leniently: a peer newer than this
// program may send values it does not know, and that must not fail a whole reply.

#include "CaptureTransport.h"
#include "EnumCatalogue.h"
#include "zvmH.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace enum_reading_test {
namespace {

using tavu::test::CaptureTransport;

// Starting value for the readers' output. It differs from the values that successful reads expect
// below, so finding it afterwards shows that nothing was stored.
constexpr int kUntouched = 12345;

// Gives readers of different enumeration types one plain signature, so that they fit in the same
// table. The reader is a template argument, not a call argument, because a plain function pointer
// could not carry it along.
template <typename Enum, int (*Read)(struct soap*, const char*, Enum*)>
int readAs(struct soap* soap, const char* text, int* value)
{
    // The caller's number goes in as well as out: if the reader stores nothing, the same number
    // comes back.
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

// One read and its expected result. The test compares rc with both the return value and the error
// left in the context.
struct ReadCase {
    const char* what;
    Reader read;
    const char* text;
    bool strict;
    int rc;
    int value; // kUntouched: nothing stored
};

// The rows fix an order of rules. A text from the table wins, so "8" reads as code 0 for fcSpeed.
// Otherwise a leading digit demands a whole number: "4x" and "1000-LX" fail with SOAP_TYPE. Text
// that starts with anything else, even a sign or a blank, gives 0 without an error. Strict mode
// only adds a range check on numbers: "5" is refused for power, but "3" passes for fcoeSpeed,
// although it is a gap.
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
        // A new context for each row keeps strict mode and a recorded error from reaching the next
        // row.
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

// Null is not the same as empty text: the empty text in the table above stores 0, while null must
// leave the value as it was.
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
    // A code without a text is written as its decimal number, negative ones included, so no value
    // is lost in writing.
    EXPECT_STREQ(zvm::soap_qvzvm__Power2s(soap, static_cast<zvm::qvzvm__Power>(9)), "9");
    EXPECT_STREQ(zvm::soap_qvzvm__Power2s(soap, static_cast<zvm::qvzvm__Power>(-1)), "-1");
    // The _x0020 in the enumerator's name stands for a blank, which has to reappear in the written
    // text.
    EXPECT_STREQ(zvm::soap_qvzvd__DCBXReason2s(soap, zvm::qvzvd__DCBXReason__Peer_x0020disabled),
                 "Peer disabled");
    EXPECT_STREQ(zvm::soap_qvzvm__EnetLinkSpeed2s(soap, zvm::qvzvm__EnetLinkSpeed___10000),
                 "10000");
}

// Every enumeration of the interface, with its own table and bounds.

using Writer = const char* (*)(struct soap*, int);
using Defaulter = int (*)();

template <typename Enum, const char* (*Write)(struct soap*, Enum)>
const char* writeAs(struct soap* soap, int value)
{
    return Write(soap, static_cast<Enum>(value));
}

// The value that the type default leaves in a member that held another.
template <typename Enum, void (*Default)(struct soap*, Enum*)> int defaultOf()
{
    // Starts from a value other than 0, so that a default function that stored nothing would be
    // noticed.
    auto value = static_cast<Enum>(kUntouched);
    // No context is passed, so this works only for default functions that do not use it.
    Default(nullptr, &value);
    return static_cast<int>(value);
}

// One row per enumeration. The count travels with the pointer because the array's length is lost
// once only its address is kept.
struct Enumeration {
    const char* name;
    const tavu::test::zvm_enums::Value* values;
    std::size_t count;
    Reader read;
    Writer write;
    Defaulter defaultValue;
};

// Builds a row from the bare type name by pasting it into the names of the generated functions.
// The comma at the end belongs to the row, so that expansions can follow one another in the
// initializer.
#define TAVU_ENUMERATION(E)                                                                        \
    Enumeration{#E,                                                                                \
                tavu::test::zvm_enums::E,                                                          \
                std::size(tavu::test::zvm_enums::E),                                               \
                &readAs<zvm::E, &zvm::soap_s2##E>,                                                 \
                &writeAs<zvm::E, &zvm::soap_##E##2s>,                                              \
                &defaultOf<zvm::E, &zvm::soap_default_##E>},
const Enumeration enumerations[] = {TAVU_ZVM_ENUMERATIONS(TAVU_ENUMERATION)};
#undef TAVU_ENUMERATION

// The code of a wire text, or -1 when the enumeration has no such text.
int codeOf(const Enumeration& e, const std::string& text)
{
    const auto* end = e.values + e.count;
    const auto* found =
        std::find_if(e.values, end, [&text](const auto& v) { return text == v.text; });
    return found == end ? -1 : found->code;
}

struct Outcome {
    int rc;
    int value;
};

// Reads in a context of its own, so a failed read or strict mode cannot influence the next one.
Outcome readText(const Enumeration& e, const std::string& text, bool strict)
{
    CaptureTransport transport;
    if (strict) {
        soap_set_mode(transport.soap(), SOAP_XML_STRICT);
    }
    Outcome out{SOAP_OK, kUntouched};
    out.rc = e.read(transport.soap(), text.c_str(), &out.value);
    return out;
}

void expectReads(const Enumeration& e, const std::string& text, bool strict, Outcome expected)
{
    SCOPED_TRACE(text + (strict ? " (strict)" : ""));
    const Outcome got = readText(e, text, strict);
    EXPECT_EQ(got.rc, expected.rc);
    EXPECT_EQ(got.value, expected.value);
}

// Needs the largest code of the enumeration as highest. For power that is 4, so "5" is read as 5
// in lenient mode and refused in strict mode, with the value untouched.
void expectLenientCases(const Enumeration& e, int highest)
{
    for (const bool strict : {false, true}) {
        // These three texts must not be in any enumeration's table, or the expected results would
        // not hold.
        expectReads(e, "NO-SUCH-VALUE", strict, {SOAP_OK, 0});
        expectReads(e, "-1", strict, {SOAP_OK, 0});
        expectReads(e, "7x", strict, {SOAP_TYPE, kUntouched});
    }
    // The first number past the codes: a text of the table wins over its number; otherwise the
    // number is taken as it stands, and only strict mode holds it to the codes' range.
    const std::string beyond = std::to_string(highest + 1);
    // Some tables contain texts that are numbers themselves, so the next number may be a listed
    // text with another code. Strict mode accepts it then too.
    const int listed = codeOf(e, beyond);
    if (listed >= 0) {
        expectReads(e, beyond, false, {SOAP_OK, listed});
        expectReads(e, beyond, true, {SOAP_OK, listed});
    } else {
        expectReads(e, beyond, false, {SOAP_OK, highest + 1});
        expectReads(e, beyond, true, {SOAP_TYPE, kUntouched});
    }
    CaptureTransport transport;
    // Writing goes by code, not by text: highest + 1 has no entry of its own, so the number comes
    // out even where the same digits are listed for another code.
    EXPECT_EQ(e.write(transport.soap(), highest + 1), beyond);
    EXPECT_STREQ(e.write(transport.soap(), -1), "-1");
}

TEST(ZvmEnumCatalogue, EveryValueReadsAndWritesBothWays)
{
    // Stops the test if the list gains or loses an enumeration, since the loop alone would pass
    // over a missing one silently.
    ASSERT_EQ(std::size(enumerations), 124U);
    for (const auto& e : enumerations) {
        SCOPED_TRACE(e.name);
        CaptureTransport transport;
        // Collected during the loop because the codes need not be in ascending order, and complete
        // only when the loop has ended.
        int highest = 0;
        for (std::size_t i = 0; i < e.count; ++i) {
            const auto& v = e.values[i];
            SCOPED_TRACE(v.text);
            EXPECT_STREQ(e.write(transport.soap(), v.code), v.text);
            // Reset for each text, so that a read that stores nothing cannot pass with the
            // previous code.
            int value = kUntouched;
            EXPECT_EQ(e.read(transport.soap(), v.text, &value), SOAP_OK);
            EXPECT_EQ(value, v.code);
            highest = std::max(highest, v.code);
        }
        expectLenientCases(e, highest);
        // An enumeration member that nobody set holds code 0, the first value of most lists.
        EXPECT_EQ(e.defaultValue(), 0);
    }
}

} // namespace
} // namespace enum_reading_test
