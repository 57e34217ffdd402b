/*
 * Pins down the text helpers and the tokenizer, mostly through tables that pair an input with its
 * expected results. The conversions report bad input through fallback values rather than errors,
 * so the tables record where a fallback looks like a real result. Several helpers change their
 * argument as well as returning it, and the tests check both. The tokenizer carries a position
 * between calls, and its tests fix which calls move that position, which rewind it and which leave
 * it alone.
 */
#include "StringTokenizer.h"
#include "StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StringUtilTest, IntegerChecksAndConversions)
{
    struct Case {
        std::string text;
        bool digits;
        bool integer;
        int asInt;
        unsigned long asUnsigned;
    };
    // toInt gives -1 both for bad text and for "-1", and isInteger does not settle it for large
    // values: "2147483648" is an integer text yet still yields -1. An empty text passes isDigits
    // but fails isInteger. In toUnsigned, "09" gives 0 because 9 is no octal digit, and a value
    // too large gives the highest unsigned long.
    const Case cases[] = {
        {"", true, false, -1, 0},
        {"0", true, true, 0, 0},
        {"42", true, true, 42, 42},
        {"-7", false, true, -7, 0},
        {"-", false, false, -1, 0},
        {"--1", false, false, -1, 0},
        {"12a", false, false, -1, 0},
        {" 12", false, false, -1, 0},
        {"+12", false, false, -1, 0},
        // A leading zero is octal for toUnsigned, decimal for toInt.
        {"010", true, true, 10, 8},
        {"09", true, true, 9, 0},
        {"0x10", false, false, -1, 0},
        {"-1", false, true, -1, 0},
        {"2147483647", true, true, 2147483647, 2147483647UL},
        // Beyond int: the fallback, not undefined behaviour.
        {"2147483648", true, true, -1, 2147483648UL},
        {"99999999999999999999", true, true, -1, static_cast<unsigned long>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(isDigits(c.text), c.digits);
        EXPECT_EQ(isInteger(c.text), c.integer);
        EXPECT_EQ(toInt(c.text), c.asInt);
        EXPECT_EQ(toUnsigned(c.text), c.asUnsigned);
    }
}

TEST(StringUtilTest, DoublesAndNumberTexts)
{
    EXPECT_DOUBLE_EQ(toDouble("3.70"), 3.70);
    // Text after the number is ignored, while text with no leading number gives 0.0, the same as a
    // real zero.
    EXPECT_DOUBLE_EQ(stringToDouble("4.10 beta"), 4.10);
    EXPECT_DOUBLE_EQ(toDouble("abc"), 0.0);
    EXPECT_DOUBLE_EQ(toDouble(""), 0.0);
    EXPECT_EQ(toString(-12), "-12");
    EXPECT_EQ(intToString(7), "7");
    EXPECT_EQ(ulongToString(4294967295UL), "4294967295");
    // The explicit length 7 keeps the inner NUL and "def" in the source string; without it the
    // string would already end at "abc".
    EXPECT_EQ(copyCString(std::string("abc\0def", 7)), "abc");
}

TEST(StringUtilTest, ComparisonAndSearch)
{
    EXPECT_TRUE(equalsIgnoreCase("ZV-Enet", "zv-ENET"));
    EXPECT_FALSE(equalsIgnoreCase("ZV-ENET", "ZV-ENET "));
    EXPECT_TRUE(equalsNoCase("", ""));
    EXPECT_TRUE(containsIgnoreCase("Firmware UPDATE done", "update"));
    // Mind the argument order: containsNoCase and containsText take the sought text first, whereas
    // containsIgnoreCase takes it second.
    EXPECT_TRUE(containsNoCase("ACTIVE", "Bayward is active"));
    EXPECT_FALSE(containsNoCase("standby", "Bayward is active"));
    EXPECT_TRUE(containsText("ok", "look"));
    EXPECT_FALSE(containsText("OK", "look"));
    // The character set comes first and the result is a zero-based index, here 4 for the colon
    // after "host".
    EXPECT_EQ(findFirstOf(":/", "host:80/x"), 4);
    EXPECT_EQ(findFirstOf(":/", "host"), textNpos);
    EXPECT_TRUE(containsOnly("", "abc"));
    EXPECT_TRUE(containsOnly("cab", "abc"));
    EXPECT_FALSE(containsOnly("cabd", "abc"));
}

TEST(StringUtilTest, UrlDetectionIsCaseBlindAndAnywhere)
{
    EXPECT_TRUE(isUrl("HTTP://srv/p.bin"));
    EXPECT_TRUE(isUrl("see ftp://srv/p.bin"));
    EXPECT_TRUE(isUrl("HttpS://srv"));
    EXPECT_FALSE(isUrl("C:\\packages\\p.bin"));
    EXPECT_FALSE(isUrl("http:/srv"));
}

TEST(StringUtilTest, CaseAndTrimming)
{
    std::string text = "ZV-G2Enet";
    // The argument itself is lowered too, so a caller that needs the original spelling must keep a
    // copy.
    EXPECT_EQ(toLower(text), "zv-g2enet");
    EXPECT_EQ(text, "zv-g2enet");

    struct Case {
        std::string text;
        std::string left;
        std::string right;
        std::string both;
    };
    const Case cases[] = {
        {"  a b  ", "a b  ", "  a b", "a b"},
        {"    ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    // Each trim gets its own copy, since trimming one shared string would hide what the next call
    // does.
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        std::string left = c.text;
        std::string right = c.text;
        std::string both = c.text;
        EXPECT_EQ(trimLeft(" ", left), c.left);
        EXPECT_EQ(trimRight(" ", right), c.right);
        EXPECT_EQ(trim(" ", both), c.both);
        EXPECT_EQ(both, c.both);
    }
    std::string slashes = "//a/b//";
    trimInPlace("/", slashes);
    EXPECT_EQ(slashes, "a/b");
}

// Collects the tokens still to come. The count covers the whole text wherever the position stands,
// so the tokenizer must be fresh or rewound, or the list ends in empty strings.
std::vector<std::string> allTokens(StringTokenizer& tokenizer)
{
    std::vector<std::string> tokens;
    for (int i = tokenizer.countTokens(); i > 0; --i) {
        tokens.push_back(tokenizer.nextToken());
    }
    return tokens;
}

TEST(StringTokenizerTest, SplitsWithoutEmptyTokens)
{
    struct Case {
        const char* delimiters;
        std::string text;
        std::vector<std::string> tokens;
    };
    // Null delimiters mean white space, including form feed, vertical tab and carriage return.
    // Runs of delimiters, and those at either end, produce no empty tokens.
    const Case cases[] = {
        {nullptr, "   alpha \t\n  beta   ", {"alpha", "beta"}},
        {".", "1..2.3.", {"1", "2", "3"}},
        {"@", "u:p@host/dir", {"u:p", "host/dir"}},
        {nullptr, " \f\v\r ", {}},
        {".", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        StringTokenizer tokenizer(c.delimiters, c.text);
        EXPECT_EQ(allTokens(tokenizer), c.tokens);
        // Reading past the last token gives an empty string, which cannot be mistaken for a token
        // because tokens are never empty.
        EXPECT_EQ(tokenizer.nextToken(), "");
    }
}

TEST(StringTokenizerTest, IndexedAccessResetsAndCountsTheWholeText)
{
    StringTokenizer tokenizer(nullptr, "  first   second  ");
    EXPECT_EQ(tokenizer.nextToken(), "first");
    // Counting is independent of the position.
    EXPECT_EQ(tokenizer.countTokens(), 2);
    // The index counts from the start of the text although "first" was already taken. Afterwards
    // the position is back at the start, even when the index was out of range.
    EXPECT_EQ(tokenizer.tokenAt(1), "second");
    EXPECT_EQ(tokenizer.tokenAt(2), "");
    EXPECT_EQ(tokenizer.tokenAt(-1), "");
    EXPECT_EQ(tokenizer.nextToken(), "first");

    // Two blanks precede "first", which covers offsets 2 to 6; three more blanks put "second" at
    // 10. An index past the end gives the start of the last token, and these calls rewind as well.
    EXPECT_EQ(tokenizer.positionOf(0), 2);
    EXPECT_EQ(tokenizer.positionOf(1), 10);
    EXPECT_EQ(tokenizer.positionOf(5), 10);
    EXPECT_EQ(tokenizer.nextToken(), "first");

    StringTokenizer empty(nullptr, "   ");
    EXPECT_EQ(empty.countTokens(), 0);
    EXPECT_EQ(empty.positionOf(0), 0);
    EXPECT_EQ(empty.tokenAt(0), "");
}

} // namespace
