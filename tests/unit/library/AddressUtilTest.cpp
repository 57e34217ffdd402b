/*
 * Checks the address helpers against tables of literal texts: dotted IPv4, host names, IPv6, and
 * isIpAddress, which accepts both address families. Every IPv4 and IPv6 row goes through two
 * functions that must give the same answer. The texts are std::string because two rows carry an
 * embedded zero byte.
 */
#include "AddressUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AddressUtilTest, Ipv4Literals)
{
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"1.2.3.4", true},
        {"255.255.255.255", true},
        {"127.0.0.2", true},
        {"010.001.002.003", true},
        {"1.2.3", false},
        {"1.2.3.4.5", false},
        {"256.1.1.1", false},
        {"0.0.0.0", false},
        {"127.0.0.1", false},
        {"1..2.3", false},
        {"1..2.3.4", false},
        {".1.2.3", false},
        {"1.2.3.4.", false},
        {" 1.2.3.4", false},
        {"1.2.3.-4", false},
        {"1.2.3.a", false},
        {"1.2.3.4/24", false},
        {"1000.2.3.4", false},
        {"1.2.3.4444", false},
        {"", false},
        {std::string("1.2.3.4\0", 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(isValidIpv4(c.text), c.valid);
        EXPECT_EQ(isIpv4Address(c.text), c.valid);
    }
}

TEST(AddressUtilTest, HostNames)
{
    const std::string label63(63, 'a');
    const std::string label64(64, 'a');
    std::string name255;
    // Each turn adds 61 characters. Four turns give 244, a fifth would pass 255, and the 11
    // letters added below make exactly 255 with every label under 64.
    while (name255.size() + 61 < 255) {
        name255 += std::string(60, 'b') + ".";
    }
    name255 += std::string(255 - name255.size(), 'c');
    ASSERT_EQ(name255.size(), 255U);

    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"node-1.example", true},
        {"bw", true},
        {label63 + ".example", true},
        {name255, true},
        {"1host", false},
        {"host-", false},
        {"-host", false},
        {"a.-b", false},
        {"host:80", false},
        {label64 + ".example", false},
        {name255 + "d", false},
        {"1.2.3.4", false},
        {"a..b", false},
        {".a", false},
        {"a.", false},
        {"under_score", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(isHostName(c.text), c.valid);
    }
}

TEST(AddressUtilTest, Ipv6LiteralsWithoutNameLookups)
{
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"fe80::1", true},
        {"::1", true},
        {"2001:db8::8:800:200c:417a", true},
        {"::ffff:1.2.3.4", true},
        // Names are never resolved, even when they are not host names by our rules.
        {"localhost", false},
        {"ip6-localhost", false},
        {"under_score.invalid", false},
        {"1.2.3.4", false},
        {"fe80:::1", false},
        {"[fe80::1]", false},
        {"", false},
        {std::string("::1\0junk", 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(isValidIpv6(c.text), c.valid);
        EXPECT_EQ(isIpv6Address(c.text), c.valid);
    }
    EXPECT_TRUE(isIpAddress("1.2.3.4"));
    EXPECT_TRUE(isIpAddress("fe80::1"));
    EXPECT_FALSE(isIpAddress("bayward.example"));
    EXPECT_FALSE(isIpAddress("127.0.0.1"));
}

} // namespace
