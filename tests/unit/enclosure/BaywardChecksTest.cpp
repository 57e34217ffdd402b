/*
 * Runs the enclosure code's argument and firmware checks, and its small conversions of addresses,
 * names and numbers, on fixed inputs without contacting a Bayward. Most tests walk a table whose
 * rows sit on both sides of a limit, so a moved limit fails in the row that names it. Where a
 * function reports through its log as well as its result, a CapturedLog is created before the
 * first call and searched afterwards. Output variables start with a recognisable value when the
 * test has to show whether a refusal leaves them alone.
 */
#include "Enclosure/BaywardChecks.h"

#include "Enclosure/BayAddressing.h"
#include "Enclosure/BaywardLock.h"
#include "Enclosure/PeerFields.h"
#include "EnclosureFixtures.h"

#include <gtest/gtest.h>

namespace {

using tavu::test::CapturedLog;

// Below 1.20 the answer is 71, from 1.20 up to 1.29 it is 72, and from 1.30 on it is 0. Text that
// is no number counts as too old. The endpoint kind outweighs the version: a HELMSOR endpoint
// passes even with 0.1, an unknown one gets 2 even with 4.50.
TEST(BaywardVersion, GatesByNumberAndEndpoint)
{
    struct Case {
        const char* version;
        int kind;
        int result;
    };
    const Case cases[] = {
        {"1.19", BW_ENDPOINT_BAYWARD, 71}, {"1.20", BW_ENDPOINT_BAYWARD, 72},
        {"1.29", BW_ENDPOINT_BAYWARD, 72}, {"1.30", BW_ENDPOINT_BAYWARD, 0},
        {"4.50", BW_ENDPOINT_BAYWARD, 0},  {"abc", BW_ENDPOINT_BAYWARD, 71},
        {"", BW_ENDPOINT_BAYWARD, 71},     {"0.1", BW_ENDPOINT_HELMSOR, 0},
        {"4.50", BW_ENDPOINT_UNKNOWN, 2},
    };
    const CapturedLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        bw_info_t session;
        session.bwVersion = c.version;
        session.endpointKind = c.kind;
        EXPECT_EQ(validateBwVersion(&session), c.result);
    }
    EXPECT_TRUE(log.contains("BW firmware version 1.19 is not supported"));
    EXPECT_TRUE(log.contains("WARNING: Specified BW version 1.20"));
    EXPECT_TRUE(log.contains("WARNING: Minimum supported BW version 1.30"));
}

// The two limits differ: the password grows from 8 to 40 at 2.00, the name changes only at 2.20.
// The 2.10 row holds them apart.
TEST(TemporaryUserName, NameAndPasswordLengthFollowTheFirmware)
{
    struct Case {
        const char* version;
        const char* name;
        unsigned length;
    };
    const Case cases[] = {
        {"1.95", "zvmuser", 8},       {"2.00", "zvmuser", 40},      {"2.10", "zvmuser", 40},
        {"2.20", "zvmuser-tavu", 40}, {"4.50", "zvmuser-tavu", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_STREQ(temporaryBwUserName(c.version), c.name);
        EXPECT_EQ(temporaryBwPasswordLength(c.version), c.length);
    }
}

// The addresses a Bayward reports for itself, as its answer writes them: an
// address with or without a prefix length, several in one text, among words
// that are none.
TEST(BaywardLock, ReportedAddressesInTheirOneSpelling)
{
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> addresses;
    };
    // The one spelling is lower case, without the prefix length, and an IPv4 address mapped into
    // IPv6 comes back as plain IPv4. The last row holds near misses: three or five number groups,
    // a second "::", a prefix length with no address.
    const Case cases[] = {
        {{"127.0.10.2"}, {"127.0.10.2"}},
        {{"127.0.10.2", "FE80::7F00:A02/64", "::1/128"}, {"127.0.10.2", "fe80::7f00:a02", "::1"}},
        {{"::ffff:127.0.10.2"}, {"127.0.10.2"}},
        {{"IPv6: ::1/128, fe80::2/64; link-local"}, {"::1", "fe80::2"}},
        {{"", "dhcp", "127.0.10", "1.2.3.4.5", "::1::2", "/64"}, {}},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, hence the check.
        SCOPED_TRACE(c.texts.empty() ? std::string() : c.texts.front());
        EXPECT_EQ(reportedBaywardAddresses(c.texts), c.addresses);
    }
}

TEST(AddressKind, Names)
{
    // The position in the array is the kind's number, so the order matters and the loop's upper
    // bound has to follow the array's length.
    const char* const names[] = {"IPv4",   "QOLVI",      "DHCPv6",        "SLAAC1",
                                 "SLAAC2", "SLAAC3",     "SLAAC4",        "SLAAC5",
                                 "SLAAC6", "Link Local", "Not Reachable", "Unknown"};
    for (int kind = 0; kind <= 11; ++kind) {
        EXPECT_STREQ(ipAddressTypeName(kind), names[kind]) << kind;
    }
    EXPECT_STREQ(ipAddressTypeName(-1), "Unknown");
    EXPECT_STREQ(ipAddressTypeName(12), "Unknown");
}

// Kinds 1 to 9 count, from "QOLVI" to "Link Local"; IPv4 (0), "Not Reachable" (10), "Unknown" (11)
// and values outside the table do not. The kind is set in the second enclosure, so a search that
// stopped after the first would fail.
TEST(AddressKind, OnlyReachedIpv6KindsCountAsInUse)
{
    for (int kind = -1; kind <= 12; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<std::shared_ptr<EnclosureInfo_t>> enclosures;
        enclosures.push_back(tavu::test::makeEnclosure("A", 4, {tavu::test::bay(1)}));
        enclosures.push_back(tavu::test::makeEnclosure("B", 2, {tavu::test::bay(2)}));
        enclosures[1]->bays[1]->ipv6AddressKind = kind;
        EXPECT_EQ(isIpv6InUse(enclosures), kind >= 1 && kind <= 9);
    }
}

TEST(PeerFields, TextsAndNumbersThatFit)
{
    EXPECT_TRUE(fitsTextField("4.45 2026-01-05"));
    EXPECT_TRUE(fitsTextField(std::string(255, 'x')));
    EXPECT_FALSE(fitsTextField(std::string(256, 'x')));
    EXPECT_FALSE(fitsTextField("4.45\n"));
    // The length is given because the plain literal would end at the zero byte and leave "a",
    // which fits.
    EXPECT_FALSE(fitsTextField(std::string("a\0b", 3)));
    struct Case {
        const char* text;
        bool fits;
        int value;
    };
    // Fractions are cut towards zero, so 7.9 gives 7 and -3.5 gives -3. Text that is no number is
    // accepted as 0, but "nan" and values beyond int are refused, since converting those to int is
    // undefined.
    const Case cases[] = {
        {"7", true, 7},
        {"7.9", true, 7},
        {"-3.5", true, -3},
        {"x", true, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 99},
        {"1e30", false, 99},
        {"-1e30", false, 99},
        {"nan", false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 shows that a refused text leaves the target untouched.
        int value = 99;
        EXPECT_EQ(readTruncatedInt(c.text, value), c.fits);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ResolveHostAddress, KeepsTheTextOnFailure)
{
    const CapturedLog log;
    std::string host = "127.0.10.9";
    EXPECT_EQ(resolveHostAddress(host), 0);
    EXPECT_EQ(host, "127.0.10.9");
    host = "::1";
    EXPECT_EQ(resolveHostAddress(host), 0);
    EXPECT_EQ(host, "::1");
    host = "";
    EXPECT_EQ(resolveHostAddress(host), 1);
    EXPECT_EQ(host, "");
    EXPECT_TRUE(log.contains("Failed to get address info"));
}

// The bay is checked first, then the serial number, then the enclosure is looked up, which fails
// in an empty context. The last two both answer 1, so only the log tells them apart.
TEST(ModuleAccessControls, RefusesBadArgumentsBeforeAnyLookup)
{
    const CapturedLog log;
    TavuContext context;
    EXPECT_EQ(setModuleAccessControls(context, "ENC", 0, true), 4);
    EXPECT_EQ(setModuleAccessControls(context, "ENC", 9, true), 4);
    EXPECT_TRUE(log.contains("Invalid bay number: 9"));
    EXPECT_EQ(setModuleAccessControls(context, "", 1, true), 1);
    EXPECT_TRUE(log.contains("Invalid Enclosure serial number"));
    EXPECT_EQ(setModuleAccessControls(context, "ENC", 1, true), 1);
    EXPECT_TRUE(log.contains("Failed to get the enclosure id"));
}

} // namespace
