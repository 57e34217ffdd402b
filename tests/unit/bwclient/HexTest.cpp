// The two hex decoders that every vendor block passes through.
#include "BwWrap.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Hex2binCase {
    const char* text;
    int maxDigits;
    int result;
    std::vector<unsigned char> bytes; // expected start of the output
};

TEST(Hex2bin, DecodesAtMostMaxDigits)
{
    const Hex2binCase cases[] = {
        {"abc", 8, 0, {0x0A, 0xBC}},
        {"12G4", 8, 1, {}},
        {"0102030405060708", 8, 0, {0x01, 0x02, 0x03, 0x04}},
        {"AbCd", 4, 0, {0xAB, 0xCD}},
        {"", 8, 0, {}},
        {"12G4", 2, 0, {0x12}}, // the bad digit lies beyond the digits looked at
        // The ends of each digit range, and the characters just beyond them.
        {"fF09", 4, 0, {0xFF, 0x09}},
        {"aA", 2, 0, {0xAA}},
        {"0g", 2, 1, {}},
        {"G0", 2, 1, {}},
        {"/0", 2, 1, {}},
        {":0", 2, 1, {}},
        {"@0", 2, 1, {}},
        {"`0", 2, 1, {}},
    };
    for (const Hex2binCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<unsigned char, 8> out;
        out.fill(0xEE);
        EXPECT_EQ(Hex2bin(c.text, out.data(), c.maxDigits), c.result);
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(out[i], c.bytes[i]) << "byte " << i;
        }
        // Nothing past the decoded bytes is touched.
        EXPECT_EQ(out[c.bytes.size()], 0xEE);
    }
}

struct HexDecodeCase {
    const char* text;
    int capacity;
    int result;
    std::vector<unsigned char> bytes;
};

TEST(HexDecode, RefusesWithoutWritingAnything)
{
    const HexDecodeCase cases[] = {
        {"0A0b", 2, 2, {0x0A, 0x0B}}, {"0A0b", 1, -1, {}}, {"", 4, 0, {}},
        {"ABC", 2, 2, {0x0A, 0xBC}},  {"0x12", 4, -1, {}}, {"12 4", 4, -1, {}},
        {"fF90", 2, 2, {0xFF, 0x90}}, {"fg", 1, -1, {}},   {"Gf", 1, -1, {}},
    };
    for (const HexDecodeCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<unsigned char, 4> out;
        out.fill(0xEE);
        EXPECT_EQ(hexDecode(out.data(), c.text, c.capacity), c.result);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const unsigned char expected = i < c.bytes.size() ? c.bytes[i] : 0xEE;
            EXPECT_EQ(out[i], expected) << "byte " << i;
        }
    }
}

} // namespace
