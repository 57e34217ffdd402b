// Every enumeration value of the Bayward interface both ways through the
// type-id dispatchers, and the lenient reading a Bayward's replies need: a
// literal that a newer firmware adds must not fail the whole reply.

#include "FragmentIo.h"
#include "soapH.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavu::test::FragmentIo;

struct Entry {
    std::string literal;
    int code;
};

// One enumeration from the fixture file: `typeId` selects the writer, `xsiType` makes the
// dispatcher select the reader, and `entries` pairs each literal with its code.
struct Enumeration {
    std::string name;
    int typeId = 0;
    std::string xsiType;
    std::vector<Entry> entries;
};

// A line "enum name id xsi-type" opens an enumeration, and each later line "literal code" adds to
// the latest one. Blank lines and lines starting with # are skipped, as is anything before the
// first "enum" line.
std::vector<Enumeration> loadEnumerations()
{
    std::ifstream in(TAVU_BAYWARD_ENUMERATIONS);
    EXPECT_TRUE(in.good()) << TAVU_BAYWARD_ENUMERATIONS;
    std::vector<Enumeration> all;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "enum") {
            all.emplace_back();
            fields >> all.back().name >> all.back().typeId >> all.back().xsiType;
        } else if (!all.empty()) {
            Entry entry{first, 0};
            fields >> entry.code;
            all.back().entries.push_back(entry);
        }
    }
    return all;
}

// `rc` is the first error met or SOAP_OK, and `typeId` is the type the dispatcher chose from
// xsi:type.
struct ReadResult {
    int rc;
    int typeId;
    int value;
};

// Reads one element through the dispatcher that picks the reader by xsi:type.
ReadResult readTyped(FragmentIo& io, const std::string& xsiType, const std::string& text,
                     bool strict = false)
{
    const std::string xml =
        "<e" + FragmentIo::declarations() + " xsi:type=\"" + xsiType + "\">" + text + "</e>";
    // The value starts at -999, which no case expects, so a read that delivers nothing cannot pass
    // for a 0.
    ReadResult result{io.beginRead(xml, strict), 0, -999};
    if (result.rc != SOAP_OK) {
        return result;
    }
    const void* value = soap_getelement(io.context(), "e", &result.typeId);
    // A null result means the reader failed and left its reason in the context, so the read is
    // finished only after a success. An error while finishing still counts as a failure of the
    // whole read.
    result.rc = value == nullptr ? io.context()->error : io.endRead();
    if (value != nullptr) {
        // The dispatcher returns an untyped pointer; the enumerations read here are all taken to
        // be stored as an int.
        result.value = *static_cast<const int*>(value);
    }
    return result;
}

// Writes the value through the dispatcher that goes by type id; the -1 stands for no id attribute.
// A failed step gives empty text, in which content() and xsiType() find nothing, so the caller's
// comparison fails.
std::string writeTyped(FragmentIo& io, int typeId, int value)
{
    return io.written([&value, typeId](struct soap* ctx) {
        return soap_putelement(ctx, &value, "e", -1, typeId);
    });
}

// Checks the fixture's table in both directions. Each literal is read leniently and strictly,
// because strict mode must not reject a known literal, and the written element must also carry the
// xsi:type that led to its reader.
TEST(BaywardEnumerations, EveryLiteralReadsAsItsCodeAndEveryCodeWritesAsItsLiteral)
{
    const std::vector<Enumeration> all = loadEnumerations();
    // The totals here and at the end are fixed so that a shortened or misparsed fixture cannot
    // pass by simply testing less.
    ASSERT_EQ(all.size(), 60U);
    size_t literals = 0;
    FragmentIo io;
    for (const Enumeration& enumeration : all) {
        for (const Entry& entry : enumeration.entries) {
            SCOPED_TRACE(enumeration.name + " " + entry.literal);
            ++literals;
            for (const bool strict : {false, true}) {
                const ReadResult read = readTyped(io, enumeration.xsiType, entry.literal, strict);
                EXPECT_EQ(read.rc, SOAP_OK);
                EXPECT_EQ(read.typeId, enumeration.typeId);
                EXPECT_EQ(read.value, entry.code);
            }
            const std::string xml = writeTyped(io, enumeration.typeId, entry.code);
            EXPECT_EQ(FragmentIo::content(xml), entry.literal);
            EXPECT_EQ(FragmentIo::xsiType(xml), enumeration.xsiType);
        }
    }
    EXPECT_EQ(literals, 483U);
}

struct LenientCase {
    const char* xsiType;
    const char* text;
    bool strict;
    int rc;
    int value; // when rc is SOAP_OK
};

// An unknown word reads as 0 in either mode, while a number is judged by mode: "7" for a presence
// reads as 7 leniently but is SOAP_TYPE strictly, and "4" passes in both. Text that starts as a
// number but does not end as one, such as "12abc", fails in both, and so does 2147483648, one more
// than an int holds. A sign is not read as part of a number: "-1" and "+3" give 0.
TEST(BaywardEnumerations, ReadersAreLenientWhereRepliesVary)
{
    const LenientCase cases[] = {
        {"qvbw:bwRole", "ACTIVE", false, SOAP_OK, 4},
        {"qvbw:presence", "PRESENCE_FROM_A_NEWER_FIRMWARE", false, SOAP_OK, 0},
        {"qvbw:presence", "PRESENCE_FROM_A_NEWER_FIRMWARE", true, SOAP_OK, 0},
        {"qvbw:uidControl", "present", false, SOAP_OK, 0}, // case matters, and 0 is no code
        {"qvbw:presence", "", false, SOAP_OK, 0},
        {"qvbw:presence", "  PRESENT \n", false, SOAP_OK, 3},
        {"qvbw:presence", "7", false, SOAP_OK, 7},
        {"qvbw:presence", "7", true, SOAP_TYPE, 0},
        {"qvbw:presence", "4", true, SOAP_OK, 4},
        {"qvbw:presence", "-1", false, SOAP_OK, 0},
        {"qvbw:presence", "-1", true, SOAP_OK, 0},
        {"qvbw:presence", "+3", false, SOAP_OK, 0},
        {"qvbw:presence", "12abc", false, SOAP_TYPE, 0},
        {"qvbw:presence", "12abc", true, SOAP_TYPE, 0},
        {"qvbw:presence", "2147483647", false, SOAP_OK, 2147483647},
        {"qvbw:presence", "2147483648", false, SOAP_TYPE, 0},
        {"qvbw:uidControl", "0", true, SOAP_OK, 0},
        {"qvbw:bwRole", "3", false, SOAP_OK, 3},
        {"qvbw:eventType", "8208", true, SOAP_OK, 8208},
        {"xsd:boolean", "true", false, SOAP_OK, 1},
        {"xsd:boolean", "1", false, SOAP_OK, 1},
        {"xsd:boolean", "0", true, SOAP_OK, 0},
        {"xsd:boolean", "TRUE", false, SOAP_OK, 0},
        {"xsd:boolean", "yes", true, SOAP_OK, 0},
        {"xsd:boolean", "", false, SOAP_OK, 0},
        {"xsd:boolean", "2", false, SOAP_TYPE, 0},
        {"xsd:boolean", "2", true, SOAP_TYPE, 0},
        {"wsse:FaultcodeEnum", "wsse:FailedAuthentication", false, SOAP_OK, 4},
        {"wsse:FaultcodeEnum", "7", true, SOAP_TYPE, 0},
        {"wsse:FaultcodeEnum", "FailedAuthentication", false, SOAP_OK, 0},
    };
    FragmentIo io;
    for (const LenientCase& c : cases) {
        SCOPED_TRACE(std::string(c.xsiType) + " \"" + c.text + "\"" + (c.strict ? " strict" : ""));
        const ReadResult read = readTyped(io, c.xsiType, c.text, c.strict);
        EXPECT_EQ(read.rc, c.rc);
        // Rows that expect an error have 0 in the value column only as a filler; it is not
        // compared.
        if (c.rc == SOAP_OK) {
            EXPECT_EQ(read.value, c.value);
        }
    }
}

// The literal is a qualified name, so its prefix must be resolved through the declarations in
// scope. Here "sec" is bound to the same URI as wsse, and the reader must treat
// sec:FailedAuthentication as the wsse literal.
TEST(BaywardEnumerations, FaultCodeMatchesByNamespaceWhateverThePeersPrefix)
{
    FragmentIo io;
    const std::string xml =
        "<e" + FragmentIo::declarations() +
        " xmlns:sec=\"http://docs.oasis-open.org/wss/2004/01/"
        "oasis-200401-wss-wssecurity-secext-1.0.xsd\">sec:FailedAuthentication</e>";
    ASSERT_EQ(io.beginRead(xml), SOAP_OK);
    // Starts from a different code, so the final check proves that the reader stored its result.
    wsse__FaultcodeEnum code = wsse__UnsupportedSecurityToken;
    ASSERT_NE(soap_in_wsse__FaultcodeEnum(io.context(), "e", &code, nullptr), nullptr);
    EXPECT_EQ(code, wsse__FailedAuthentication);
}

// The readers of 2.8.124 convert the empty text of a self-closing element
// too, so it reads as 0 instead of leaving the value as it was. Harmless:
// every record reader has just set the member to its default, 0, and a value
// allocated for a member held by reference gets 0 rather than whatever the
// allocator left there.
TEST(BaywardEnumerations, SelfClosingAndEmptyElementsReadAsZero)
{
    FragmentIo io;
    qvbw__power power = qvbw__power__POWER_USCOREOFF;
    ASSERT_EQ(io.beginRead("<e/>"), SOAP_OK);
    ASSERT_NE(soap_in_qvbw__power(io.context(), "e", &power, nullptr), nullptr);
    EXPECT_EQ(static_cast<int>(power), 0);

    // Set again because the 0 left by the first read would satisfy the check even if the second
    // read stored nothing.
    power = qvbw__power__POWER_USCOREOFF;
    ASSERT_EQ(io.beginRead("<e></e>"), SOAP_OK);
    ASSERT_NE(soap_in_qvbw__power(io.context(), "e", &power, nullptr), nullptr);
    EXPECT_EQ(static_cast<int>(power), 0);
}

// Code 4 of bwRole has a literal and is written as "ACTIVE"; code 3 has none and is written as
// "3". A negative number is written with its sign, although the readers above turn "-1" into 0, so
// such a value does not survive a round trip. A boolean has no numeric form: 5 is written as
// "true", like any other nonzero value.
TEST(BaywardEnumerations, ValuesWithoutLiteralAreWrittenAsNumbers)
{
    struct Case {
        int typeId;
        int value;
        const char* text;
    } const cases[] = {
        {SOAP_TYPE_qvbw__bwRole, 4, "ACTIVE"},
        {SOAP_TYPE_qvbw__bwRole, 3, "3"},
        {SOAP_TYPE_qvbw__presence, -2, "-2"},
        {SOAP_TYPE_qvbw__opStatus, 7, "OP_STATUS_NON-RECOVERABLE_ERROR"},
        {SOAP_TYPE_xsd__boolean, 5, "true"},
        {SOAP_TYPE_xsd__boolean, 0, "false"},
    };
    FragmentIo io;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FragmentIo::content(writeTyped(io, c.typeId, c.value)), c.text);
    }
}

} // namespace
