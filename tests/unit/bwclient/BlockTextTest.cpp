// Vendor block answers as a Bayward may send them, well-formed or not: a
// malformed one fails with its code and never leaves stale or partial data
// behind as if it were the block.
#include "BwWrap/BwBlockText.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// One answer and the whole state of a four-byte buffer after decoding it. A null hex stands for an
// answer without a block, and a byte still EE in after is one the decoder must not have written.
struct DecodeCase {
    const char* name;
    const char* hex;
    int result;
    std::array<unsigned char, 4> after; // out starts as EE EE EE EE
};

// Pins that a refusal leaves the buffer alone while a short but valid answer is accepted: 0102
// returns 0 and sets two bytes, and the last two keep what the caller had there.
TEST(BlockText, DecodeRefusesWhatIsNotTheBlock)
{
    // The refused rows begin with valid digits on purpose. In 01G2 the first byte would decode to
    // 01, and 0102030405 would fill all four bytes before running over, yet neither may store
    // anything.
    const DecodeCase cases[] = {
        {"exact", "0102A0ff", 0, {0x01, 0x02, 0xA0, 0xFF}},
        {"shorter fills the start", "0102", 0, {0x01, 0x02, 0xEE, 0xEE}},
        {"no block in the answer", nullptr, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"not hex", "01G2", 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"longer than asked", "0102030405", 78, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so bytes from an earlier success cannot pass for the result of a
        // later one.
        std::array<unsigned char, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(bwDecodeBlock(c.hex, 4, out.data()), c.result);
        EXPECT_EQ(out, c.after);
    }
}

// Adds to DecodeCase the number of leading bytes the caller is going to read, which decides
// whether a short answer is good enough.
struct HoldingCase {
    const char* name;
    const char* hex;
    int needed;
    int result;
    std::array<unsigned char, 4> after; // out starts as EE EE EE EE
};

TEST(BlockText, ShortAnswerTakenWhenItHoldsWhatIsRead)
{
    // The same answer 0102 passes with needed 2 and fails with 3. Holding enough bytes does not
    // excuse a malformed answer: an odd digit count, a bad last digit or a fifth byte is refused
    // even where two bytes would do. With needed 0, empty text passes but a null does not.
    const HoldingCase cases[] = {
        {"whole", "0102A0ff", 4, 0, {0x01, 0x02, 0xA0, 0xFF}},
        {"shorter, holds the bytes read", "0102", 2, 0, {0x01, 0x02, 0xEE, 0xEE}},
        {"shorter, nothing read", "", 0, 0, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"shorter than the bytes read", "0102", 3, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"odd", "0102A0f", 2, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"longer", "0102A0ff00", 2, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"no block in the answer", nullptr, 0, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"not hex", "0102A0fg", 2, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
        {"more needed than the block", "0102A0ff", 5, 78, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const HoldingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<unsigned char, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(bwDecodeBlockHolding(c.hex, 4, c.needed, out.data()), c.result);
        EXPECT_EQ(out, c.after);
    }
}

// The block is a std::string built with an explicit length, because the bytes may include zeros
// that would end a C string early.
struct VersionCase {
    const char* name;
    std::string block; // the decoded bytes
    bool secondGeneration;
    int result;
    const char* part;
};

TEST(BlockText, VersionPartStaysInsideItsBlock)
{
    // Second generation: status at byte 8, error text from byte 9, version
    // in bytes 34-42; byte 43 and 44 are never part of the version.
    std::string present(45, '\0');
    present[8] = 2;
    // Eleven characters replace eleven, so the block stays 45 bytes long. V1.2.3456 fills bytes
    // 34-42, and the X and Y in bytes 43 and 44 would show up if the reader went too far.
    present.replace(34, 11, "V1.2.3456XYZ", 11);
    std::string failed(45, 'E');
    failed[8] = 1;
    // The text runs from byte 9 to the end of the block, 45 - 9 = 36 characters, with no zero to
    // stop it. It is a named variable because the case below keeps a pointer into it.
    const std::string failedText(36, 'E');
    std::string unknownStatus(45, 'x');
    unknownStatus[8] = 7;
    // The octal escape takes at most three digits, so \005 is byte 0 and the 1 after it starts the
    // text. The lengths 10 and 7 count that byte. The eight-byte block ends just before the status
    // at byte 8.
    const VersionCase cases[] = {
        {"first generation text after byte 0", std::string("\0051.04\0junk", 10), false, 0, "1.04"},
        {"first generation without a zero", std::string("\005ABCDEF", 7), false, 0, "ABCDEF"},
        {"version present", present, true, 0, "V1.2.3456"},
        {"error reported, text to the block's end", failed, true, 82, failedText.c_str()},
        {"other status", unknownStatus, true, 0, ""},
        {"block too short for a status", std::string("12345678", 8), true, 0, ""},
    };
    for (const VersionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a non-empty text proves that the function also clears the result when
        // there is nothing to report.
        std::string part = "stale";
        EXPECT_EQ(bwVersionPart(reinterpret_cast<const unsigned char*>(c.block.data()),
                                c.block.size(), c.secondGeneration, part),
                  c.result);
        EXPECT_EQ(part, c.part);
    }
}

// The credential block's 45 bytes as hex: password in bytes 1-16, the
// address in bytes 29-32.
std::string credentialHex(const std::string& password, const char* addressHex)
{
    std::string hex = "00";
    // Pads a short password with zero bytes and cuts a longer one at sixteen, so the address
    // position does not move.
    for (std::size_t i = 0; i < 16; ++i) {
        char digits[3];
        // The cast keeps a character above 7F from being sign-extended, which would print more
        // than two digits.
        std::snprintf(digits, sizeof digits, "%02X",
                      i < password.size() ? static_cast<unsigned char>(password[i]) : 0);
        hex += digits;
    }
    hex += std::string(2 * 12, '0'); // bytes 17-28
    hex += addressHex;               // bytes 29-32
    hex += std::string(2 * 12, '0'); // bytes 33-44
    // The parts add up to 1 + 16 + 12 + 4 + 12 = 45 bytes, or 90 digits. Byte n starts at digit
    // 2n, which the tests use to damage a chosen byte.
    return hex;
}

// The absent flag is needed because a std::string cannot be null: it separates a missing block
// from an empty one.
struct CredentialCase {
    const char* name;
    std::string hex;
    bool absent;
    int result;
    const char* address;
    const char* password;
};

TEST(BlockText, CredentialsFromTheBlock)
{
    const std::string good = credentialHex("modpass1", "7F000A0B");
    std::string badPassword = good;
    // Digit 5 is the second half of byte 2, inside the password.
    badPassword[5] = 'x';
    std::string badAddress = good;
    // Digit 60 is the first half of byte 30, inside the address.
    badAddress[60] = 'z';
    // In the good block 7F 00 0A 0B reads as 127.0.10.11. A bad address yields 79 and no password,
    // whereas a bad or all-zero password yields 78 with the address still filled in. Cutting at 64
    // digits leaves bytes 0-31, one short of the address's end. Sixteen characters fill the field
    // without a closing zero.
    const CredentialCase cases[] = {
        {"well formed", good, false, 0, "127.0.10.11", "modpass1"},
        {"sixteen characters", credentialHex("0123456789abcdef", "0A000001"), false, 0, "10.0.0.1",
         "0123456789abcdef"},
        {"no block", "", true, 78, "", ""},
        {"too short for the address", good.substr(0, 64), false, 78, "", ""},
        {"empty text", "", false, 78, "", ""},
        {"address not hex", badAddress, false, 79, "", ""},
        {"password not hex", badPassword, false, 78, "127.0.10.11", ""},
        {"password all zero", credentialHex("", "7F000009"), false, 78, "127.0.0.9", ""},
    };
    for (const CredentialCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string address;
        SecureBuffer password;
        EXPECT_EQ(bwParseCredentials(c.absent ? nullptr : c.hex.c_str(), 2, address, password),
                  c.result);
        EXPECT_EQ(address, c.address);
        // EXPECT_STREQ tells null from empty, so a refused password must still read as an empty
        // string.
        EXPECT_STREQ(password.c_str(), c.password);
    }
}

} // namespace
