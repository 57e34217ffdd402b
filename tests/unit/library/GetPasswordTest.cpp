/*
 * Tests the random password helpers through properties of their output, since the values cannot be
 * predicted: length, character class by position, permitted range, and spread over many draws. The
 * generators fill a SecureBuffer and return 0, while randomCharacter returns one character from an
 * inclusive range. Sample sizes are large enough that a character missing by chance is not a
 * practical concern.
 */
#include "GetPassword.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

namespace {

TEST(GetPasswordTest, ClassesByPositionAndLength)
{
    // 3 is the shortest length accepted, one position for each fixed class: upper case, lower
    // case, digit. Length 2 is fatal in the last test.
    for (unsigned length : {3U, 8U, 13U, 64U}) {
        SCOPED_TRACE(length);
        SecureBuffer password;
        ASSERT_EQ(generatePassword(length, password), 0);
        ASSERT_EQ(password.length(), length);
        const std::string text = password.c_str();
        ASSERT_EQ(text.size(), length);
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[0])));
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(text[1])));
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[2])));
        for (std::size_t i = 3; i < text.size(); ++i) {
            EXPECT_TRUE(text[i] >= '!' && text[i] <= '~') << i;
        }
    }
}

// A time-seeded generator gives the same password twice within a second.
TEST(GetPasswordTest, CallsInQuickSuccessionDiffer)
{
    SecureBuffer first;
    SecureBuffer second;
    ASSERT_EQ(generatePassword(16, first), 0);
    ASSERT_EQ(generatePassword(16, second), 0);
    EXPECT_STRNE(first.c_str(), second.c_str());
}

TEST(GetPasswordTest, EveryPrintableCharacterOccursAndNothingElse)
{
    std::array<int, 128> seen{};
    for (int round = 0; round < 200; ++round) {
        SecureBuffer password;
        ASSERT_EQ(generatePassword(64, password), 0);
        // The first three positions draw from narrower classes and are skipped. That leaves 61
        // characters in each of 200 rounds, 12200 draws or about 130 for each of the 94
        // characters.
        for (std::size_t i = 3; i < password.length(); ++i) {
            const auto c = static_cast<unsigned char>(password.c_str()[i]);
            // Checked before the increment, because seen has just 128 places.
            ASSERT_LT(c, 128U);
            ++seen[c];
        }
    }
    for (int c = 0; c < 128; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(seen[c] > 0, c >= '!' && c <= '~');
    }
}

// The FTP account's password of a run: lower-case letters only, each of them
// drawn, and no two runs alike.
TEST(GetPasswordTest, LettersAreLowerCaseAndAllOccur)
{
    std::array<int, 256> seen{};
    std::string previous;
    // 200 words of 8 letters give 1600 draws, about 61 for each letter.
    for (int round = 0; round < 200; ++round) {
        SecureBuffer word;
        ASSERT_EQ(generateLetters(8, word), 0);
        ASSERT_EQ(word.length(), 8U);
        const std::string text = word.c_str();
        ASSERT_EQ(text.size(), 8U);
        EXPECT_NE(text, previous);
        for (const char c : text) {
            ++seen[static_cast<unsigned char>(c)];
        }
        previous = text;
    }
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(seen[static_cast<std::size_t>(c)] > 0, c >= 'a' && c <= 'z');
    }
}

// 256 byte values over 94 characters: taken modulo, the first 68 characters
// would come half again as often as the other 26.
TEST(GetPasswordTest, NoModuloBias)
{
    constexpr int draws = 94 * 500;
    std::array<int, 94> counts{};
    for (int i = 0; i < draws; ++i) {
        // The upper end comes first and the lower end second; the reverse order is a fatal error,
        // as the last test shows.
        const char c = randomCharacter('~', '!');
        ASSERT_TRUE(c >= '!' && c <= '~');
        ++counts[static_cast<std::size_t>(c - '!')];
    }
    double low = 0;
    double high = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        (i < 68 ? low : high) += counts[i];
    }
    // Average count per character in each group. An even spread gives about 500 for both and a
    // ratio near 1, while the modulo bias would give about 1.5, well outside the limits.
    const double ratio = (low / 68) / (high / 26);
    EXPECT_GT(ratio, 0.9);
    EXPECT_LT(ratio, 1.1);
}

TEST(GetPasswordDeathTest, ProgrammingErrorsAreFatal)
{
    // This style runs the test binary again for each death test instead of carrying on in a forked
    // copy of the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SecureBuffer password;
    // Requires exit code 1 and a single line on the error stream; the anchors leave no room for
    // other output.
    EXPECT_EXIT((void)generatePassword(2, password), ::testing::ExitedWithCode(1),
                "^\\*\\* ASSERT: \\([0-9]+\\) GetPassword\\.cpp\\[[0-9]+\\]\n$");
    EXPECT_EXIT((void)randomCharacter('A', 'Z'), ::testing::ExitedWithCode(1),
                "^\\*\\* ASSERT: \\([0-9]+\\) GetPassword\\.cpp\\[[0-9]+\\]\n$");
    // Equal ends are a valid range with one possible result.
    EXPECT_EQ(randomCharacter('Q', 'Q'), 'Q');
}

} // namespace
