// The Ferlo block layouts byte for byte, and the limits of their fields.
#include "FcChannel.h"
#include "TavuLog.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned>;

// Widens each byte to unsigned, so blocks of different sizes and types compare with one kind of
// vector and a failure prints numbers instead of characters.
template <typename Array>
Bytes bytesOf(const Array& block)
{
    return Bytes(block.begin(), block.end());
}

// `head` followed by zeros up to `size` bytes.
Bytes padded(Bytes head, std::size_t size)
{
    // resize would also cut a head longer than `size`, so callers pass a head that fits.
    head.resize(size, 0);
    return head;
}

// Writes over the block in place without a bounds check: `at` plus the text's length must not
// exceed the block's size. No terminating zero is written; it comes from the padding already
// there.
Bytes withText(Bytes block, std::size_t at, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Going through unsigned char keeps a character above 0x7F from being sign-extended into a
        // huge unsigned value.
        block[at + i] = static_cast<unsigned char>(text[i]);
    }
    return block;
}

class FcBlocks : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    // Runs before dir_ is destroyed, so the logger's path is changed while the directory object
    // still exists.
    void TearDown() override { getLogger()->setPath(""); }
    // Reads the file again on each call, so the text holds what all earlier steps of the same test
    // logged. A file that cannot be opened gives an empty text, so a check that something is
    // missing needs a positive one beside it.
    std::string log() const
    {
        std::ifstream file(dir_.file("tavu.log"));
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    tavu::test::TempDir dir_;
};

TEST_F(FcBlocks, CommandBlocksOfBothGenerations)
{
    EXPECT_EQ(bytesOf(fcCommandBlockBytes(0x2A, FC_ACTIVATE_FIRMWARE)),
              (Bytes{0x2A, 0x01, 0x00, 0x06, 0x00, 0x00, 0x00, 0x00}));
    // The second generation's block is 45 bytes, with the id in bytes 0 and 1 and the command in
    // bytes 6 and 7, high byte first. The next check uses 0x1234 and 0x0102 so that swapped bytes
    // would show.
    EXPECT_EQ(bytesOf(fc2CommandBlockBytes(0x2A, FC2_GET_MODULE_STATUS)),
              padded({0x00, 0x2A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x19}, 45));
    EXPECT_EQ(bytesOf(fc2CommandBlockBytes(0x1234, 0x0102)),
              padded({0x12, 0x34, 0x00, 0x00, 0x00, 0x01, 0x01, 0x02}, 45));
}

TEST_F(FcBlocks, CommandIdsWrapAndNeverRepeatTheLastTaken)
{
    // Ids run from 1 to 255: after 255 comes 1, and 0 is never handed out.
    const struct {
        int previous;
        int next;
    } cases[] = {{0, 1}, {0x29, 0x2A}, {254, 255}, {255, 1}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.previous);
        EXPECT_EQ(fcNextCommandId(c.previous), c.next);
    }
    for (int previous = 0; previous <= 255; ++previous) {
        const int next = fcNextCommandId(previous);
        EXPECT_NE(next, previous);
        EXPECT_GE(next, 1);
        EXPECT_LE(next, 255);
        // What the first generation carries is what it will echo.
        EXPECT_EQ(fcCommandBlockBytes(next, 6)[0], next);
        // An id of at most 255 leaves the high byte of the two-byte field zero.
        EXPECT_EQ(fc2CommandBlockBytes(next, 6)[0], 0);
    }
    // A module echoes one byte: an id is recognised by its low byte alone.
    EXPECT_TRUE(fcSameCommandId(0x01, 0x101));
    EXPECT_TRUE(fcSameCommandId(0xFF, 0xFF));
    EXPECT_FALSE(fcSameCommandId(0x00, 0x01));
    // 0x101 has the low byte 0x01, which differs from 0x02.
    EXPECT_FALSE(fcSameCommandId(0x02, 0x101));
}

TEST_F(FcBlocks, FtpLocationLayouts)
{
    FcLongBytes block{};
    ASSERT_EQ(fcFtpInfoBytes("10.1.2.3", "zvfc.img", false, 2121, block), 0);
    // Address in bytes 0 to 3, path from byte 4. The port argument is ignored when the flag is
    // false, so bytes 43 and 44 stay zero.
    EXPECT_EQ(bytesOf(block), withText(padded({0x0A, 0x01, 0x02, 0x03}, 45), 4, "zvfc.img"));

    ASSERT_EQ(fcFtpInfoBytes("10.1.2.3", "zvfc.img", true, 2121, block), 0);
    Bytes expected = withText(padded({0x0A, 0x01, 0x02, 0x03}, 45), 4, "zvfc.img");
    // The port goes in the last two bytes, high byte first: 2121 is 0x0849, so byte 43 is 0x08 and
    // byte 44 is 0x49.
    expected[43] = 0x08;
    expected[44] = 0x49;
    EXPECT_EQ(bytesOf(block), expected);

    // A text that is no dotted IPv4 address is refused before anything is
    // built: written, it would reach the module as FF FF FF FF, which fails
    // only after the module's fetch timed out.
    for (const char* address : {"ftp.example", "255.255.255.256", "::1", "127.0.10.1 ", "",
                                "1.2.3"}) {
        SCOPED_TRACE(address);
        FcLongBytes untouched{};
        // A non-zero marker, so that even a block merely cleared by the refused call would be
        // noticed.
        untouched.fill(0xAB);
        EXPECT_EQ(fcFtpInfoBytes(address, "a", true, 21, untouched), 114);
        EXPECT_EQ(untouched[0], 0xAB);
    }
    // The one address that inet_addr cannot tell from a failure is a valid one.
    ASSERT_EQ(fcFtpInfoBytes("255.255.255.255", "a", false, 21, block), 0);
    EXPECT_EQ(bytesOf(block).at(0), 0xFFu);
}

TEST_F(FcBlocks, FtpLocationPathLimits)
{
    // The path starts at byte 4. With a port it has 38 bytes including its terminating zero, so 37
    // characters pass and 38 do not; without one it has the 41 bytes up to the block's end, so 40
    // pass. Each pair of rows sits on both sides of a limit.
    const struct {
        std::size_t length;
        bool withPort;
        int result;
        const char* logged;
    } cases[] = {
        {37, true, 0, nullptr},
        {38, true, 4, "Destination size = 38"},
        {40, false, 0, nullptr},
        {41, false, 4, "Destination size = 41"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string path(c.length, 'p');
        FcLongBytes block{};
        block.fill(0xEE);
        EXPECT_EQ(fcFtpInfoBytes("127.0.10.9", path, c.withPort, 2121, block), c.result);
        if (c.result == 0) {
            // The path's terminating zero is inside the block, before the port.
            EXPECT_EQ(block[4 + c.length], 0);
        } else {
            EXPECT_EQ(block[0], 0xEE) << "nothing may be built from a refused path";
            // Only the refused rows carry a text, so the null `logged` of the accepted ones is
            // never passed to find. The sizes differ, so the second refusal cannot be satisfied by
            // the first one's log line.
            EXPECT_NE(log().find(c.logged), std::string::npos);
        }
    }
}

// The user name has bytes 0 to 11 and the password bytes 12 to 44, each including a terminating
// zero: at most 11 and 32 characters.
TEST_F(FcBlocks, FtpAccountLayoutAndLimits)
{
    FcLongBytes block{};
    ASSERT_EQ(fcFtpCredentialBytes("fcuser", SecureBuffer("s3cret"), block), 0);
    EXPECT_EQ(bytesOf(block), withText(withText(padded({}, 45), 0, "fcuser"), 12, "s3cret"));

    const std::string longest(32, 'w');
    ASSERT_EQ(fcFtpCredentialBytes(std::string(11, 'u'), SecureBuffer(longest.c_str()), block), 0);
    EXPECT_EQ(bytesOf(block),
              withText(withText(padded({}, 45), 0, std::string(11, 'u')), 12, longest));

    EXPECT_EQ(fcFtpCredentialBytes(std::string(12, 'u'), SecureBuffer("pw"), block), 4);
    EXPECT_NE(log().find("Destination size = 12"), std::string::npos);
    // 7 + 26 = 33 characters, one more than fits. The recognisable start lets the last check
    // search the log for any copy of the password.
    const std::string tooLong = "secret-" + std::string(26, 'x');
    EXPECT_EQ(fcFtpCredentialBytes("u", SecureBuffer(tooLong.c_str()), block), 4);
    EXPECT_NE(log().find("Destination size = 33"), std::string::npos);
    EXPECT_EQ(log().find("secret-"), std::string::npos) << "a password reached the log";
}

// Enabling sets 0x08 in byte 0 and disabling clears it, with the other bits and bytes kept: 0x01
// becomes 0x09, 0x0D becomes 0x05. After a failed read the bytes read are ignored and the block
// starts from 0x10 and zeros, giving 0x18 or 0x10.
TEST_F(FcBlocks, ServicesFlag)
{
    const struct {
        FcServicesBytes read;
        bool readOk;
        bool enable;
        FcServicesBytes written;
    } cases[] = {
        {{0x01, 0, 0, 0, 0x05}, true, true, {0x09, 0, 0, 0, 0x05}},
        {{0x0D, 1, 2, 3, 4}, true, false, {0x05, 1, 2, 3, 4}},
        {{0x0D, 1, 2, 3, 4}, false, true, {0x18, 0, 0, 0, 0}},
        {{}, false, false, {0x10, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.readOk << c.enable);
        EXPECT_EQ(fcServicesAfter(c.read, c.readOk, c.enable), c.written);
    }
}

// Fields filled to their full width have no terminating zero, so the parser must stop at the
// width: one byte too many would bring an 'X' into the user name or directory, or the directory's
// '/' into the password.
TEST_F(FcBlocks, LoginInformationStaysInsideItsFields)
{
    FcLongBytes block{};
    block.fill('X'); // every byte outside a field is non-zero
    const std::string user = "fcadmin1";         // fills bytes 0-7
    const std::string password = "0123456789abcdef"; // fills 12-27
    const std::string directory = "/images/firmware"; // fills 28-43
    std::copy(user.begin(), user.end(), block.begin());
    std::copy(password.begin(), password.end(), block.begin() + 12);
    std::copy(directory.begin(), directory.end(), block.begin() + 28);
    FcLoginInfo info;
    fcParseLoginInfo(block, info);
    EXPECT_EQ(info.user, user);
    EXPECT_STREQ(info.password.c_str(), password.c_str());
    EXPECT_EQ(info.imageDirectory, directory);

    FcLongBytes shorter{};
    const std::string dir = "/tmp";
    std::copy(dir.begin(), dir.end(), shorter.begin() + 28);
    shorter[33] = 'Z'; // after the terminating zero: not part of the text
    // The same `info` is parsed into again, so the user and password of the first block must be
    // replaced by empty ones, not left over.
    fcParseLoginInfo(shorter, info);
    EXPECT_EQ(info.imageDirectory, dir);
    EXPECT_EQ(info.user, "");
    EXPECT_TRUE(info.password.empty());
}

} // namespace
