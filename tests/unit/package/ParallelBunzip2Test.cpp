// The parallel bzip2 decoder against the one-thread decoder on streams that
// bzip2 wrote, intact and damaged: same result, same bytes written, and the
// parallel road is taken where it can be and left where it must be.
#include "Package/ParallelBunzip2.h"

#include "Package/Bzip2Blocks.h"
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "PackageFixtures.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using tavu::package::bunzip2Parallel;
using tavu::package::ParallelBunzip2Options;
using tavu::package::ParallelBunzip2Report;
using tavu::package::UniqueFd;
using tavu::test::patternBytes;
using tavu::test::readFile;
using tavu::test::runCommand;
using tavu::test::TempDir;
using tavu::test::writeFile;

struct Decoded {
    int result = 0;
    std::string output;
};

class ParallelBunzip2Test : public ::testing::Test {
protected:
    std::string bzip2(const std::string& contents, int level)
    {
        const std::string plain = dir_.file("plain");
        writeFile(plain, contents);
        const std::string out = dir_.file("plain.bz2");
        EXPECT_EQ(runCommand("bzip2 -" + std::to_string(level) + " -c " + plain + " >" + out), 0);
        return readFile(out);
    }

    Decoded oneThread(const std::string& stream, std::uint64_t limit)
    {
        writeFile(source_, stream);
        std::FILE* in = std::fopen(source_.c_str(), "rb");
        const UniqueFd out(open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        Decoded decoded;
        decoded.result = tavu::package::bunzip2Stream(in, out.get(), limit);
        std::fclose(in);
        decoded.output = readFile(target_);
        return decoded;
    }

    Decoded parallel(const std::string& stream, std::uint64_t limit,
                     const ParallelBunzip2Options& options)
    {
        writeFile(source_, stream);
        const UniqueFd in(open(source_.c_str(), O_RDONLY | O_CLOEXEC));
        const UniqueFd out(open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        Decoded decoded;
        decoded.result = bunzip2Parallel(in.get(), out.get(), limit, options);
        decoded.output = readFile(target_);
        return decoded;
    }

    // The bit positions of the magics in `stream`, as the decoder finds them.
    std::vector<std::uint64_t> magics(const std::string& stream)
    {
        writeFile(source_, stream);
        const UniqueFd in(open(source_.c_str(), O_RDONLY | O_CLOEXEC));
        tavu::package::MagicScanner scanner(in.get(), stream.size());
        std::vector<std::uint64_t> found;
        tavu::package::MagicCandidate candidate;
        while (scanner.next(candidate) == 1) {
            found.push_back(candidate.bit);
        }
        return found;
    }

    TempDir dir_;
    const std::string source_ = dir_.file("source.bz2");
    const std::string target_ = dir_.file("target");
};

// Bytes drawn only from the values whose usage map, which bzip2 writes into
// each block's header in groups of 16 bits, spells `magic` in its first
// three groups: every block made of them carries those 48 bits in its data.
// No value repeats at once, so no run adds other values to the map.
std::string plantedBytes(std::uint64_t magic, std::size_t size)
{
    std::vector<unsigned char> values;
    for (unsigned group = 0; group < 16; ++group) {
        const unsigned bits =
            group < 3 ? static_cast<unsigned>(magic >> (32 - 16 * group)) & 0xFFFF : 0x8000U;
        for (unsigned bit = 0; bit < 16; ++bit) {
            if ((bits & (0x8000U >> bit)) != 0) {
                values.push_back(static_cast<unsigned char>(group * 16 + bit));
            }
        }
    }
    std::string bytes(size, '\0');
    const std::string noise = patternBytes(size, 11);
    std::size_t index = 0;
    for (std::size_t i = 0; i < size; ++i) {
        index = (index + 1 + static_cast<unsigned char>(noise[i]) % (values.size() - 1)) %
                values.size();
        bytes[i] = static_cast<char>(values[index]);
    }
    return bytes;
}

std::string flipBit(std::string bytes, std::uint64_t bit)
{
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (0x80 >> (bit % 8)));
    return bytes;
}

struct StreamCase {
    const char* what;
    std::string stream;
    std::uint64_t limit;
    int result;          // of both decoders
    bool whollyParallel; // the parallel road wrote the whole stream itself
    bool joined = false; // passing over a magic inside a block's data
};

TEST_F(ParallelBunzip2Test, SameResultAndBytesAsTheOneThreadDecoder)
{
    constexpr std::uint64_t noLimit = 1ULL << 40;
    const std::string several = bzip2(patternBytes(450000, 3), 1);
    const std::string level9 = bzip2(patternBytes(2000000, 5), 9);
    const std::vector<std::uint64_t> severalMagics = magics(several);
    ASSERT_GE(severalMagics.size(), 5U); // blocks and the end marker
    const std::uint64_t secondBlockCrcBit = severalMagics[1] + 48 + 7;
    const std::uint64_t streamCrcBit = severalMagics.back() + 48 + 3;
    const std::string planted =
        bzip2(patternBytes(250000, 2) + plantedBytes(tavu::package::bzip2BlockMagic, 250000) +
                  patternBytes(150000, 4),
              1);
    const std::string plantedEnd = bzip2(
        patternBytes(120000, 2) + plantedBytes(tavu::package::bzip2StreamEndMagic, 250000), 1);
    const std::vector<StreamCase> cases = {
        {"several blocks, level 1", several, noLimit, 0, true},
        {"several blocks, level 9", level9, noLimit, 0, true},
        {"an empty stream", bzip2("", 9), noLimit, 0, true},
        {"a block magic inside a block's data", planted, noLimit, 0, true, true},
        {"an end marker inside a block's data", plantedEnd, noLimit, 0, true, true},
        {"long runs of one byte", bzip2(std::string(12000000, '\0') + patternBytes(100000), 1),
         noLimit, 0, true},
        {"trailing data and a second stream", several + bzip2("second", 9) + std::string(300, 'x'),
         noLimit, 0, true},
        {"a block's stored CRC wrong", flipBit(several, secondBlockCrcBit), noLimit, 155, false},
        {"the stream's combined CRC wrong", flipBit(several, streamCrcBit), noLimit, 155, false},
        {"cut inside the last block", several.substr(0, several.size() - 300), noLimit, 155, false},
        {"cut inside the end marker", several.substr(0, several.size() - 6), noLimit, 155, false},
        {"no bzip2 data", std::string(3000, 't'), noLimit, 155, false},
        {"a level digit out of range", "BZh0" + several.substr(4), noLimit, 155, false},
        {"output beyond the limit", several, 300000, tavu::package::bunzip2OutputBoundReached,
         false},
        {"output just within the limit", several, 450000, 0, false},
    };
    const ParallelBunzip2Options optionSets[] = {
        {3, tavu::package::keptBlockOutputBytes, nullptr},
        {2, 1024, nullptr}, // every block too large to keep: decoded again by the writer
    };
    for (const StreamCase& test : cases) {
        SCOPED_TRACE(test.what);
        const Decoded expected = oneThread(test.stream, test.limit);
        EXPECT_EQ(expected.result, test.result);
        for (ParallelBunzip2Options options : optionSets) {
            SCOPED_TRACE(options.keepBytes);
            ParallelBunzip2Report report;
            options.report = &report;
            const Decoded decoded = parallel(test.stream, test.limit, options);
            EXPECT_EQ(decoded.result, expected.result);
            EXPECT_TRUE(decoded.output == expected.output)
                << decoded.output.size() << " bytes, expected " << expected.output.size();
            EXPECT_EQ(report.handedOver, !test.whollyParallel);
            EXPECT_EQ(report.joinedRanges > 0, test.joined);
        }
    }
}

// Where the parallel road stops, the one-thread decoder takes up the stream
// at the start of the block it could not vouch for (or the end marker) and
// reads only the file from there, with the result and the bytes of a decode
// from the start: the combined CRC of the blocks before counts in the check
// at the end marker, the piece begun before is completed, and the bound
// counts the bytes written before.
TEST_F(ParallelBunzip2Test, TheOneThreadDecoderTakesUpAfterTheLastBlockWritten)
{
    const std::string plain = patternBytes(450000, 3);
    const std::string several = bzip2(plain, 1);
    const std::vector<std::uint64_t> found = magics(several);
    ASSERT_EQ(found.size(), 6U); // five blocks and the end marker
    const std::uint64_t lastBlock = found[4];
    const std::uint64_t endMarker = found[5];
    struct HandOverCase {
        const char* what;
        std::string stream;
        std::uint64_t limit;
        int result;
        std::uint64_t atBit; // 0: any block after the first
    };
    const std::vector<HandOverCase> cases = {
        {"the last block's data damaged", flipBit(several, lastBlock + 48 + 32 + 900), 1ULL << 40,
         155, lastBlock},
        {"the last block's stored CRC wrong", flipBit(several, lastBlock + 48 + 5), 1ULL << 40, 155,
         lastBlock},
        {"the stream's combined CRC wrong", flipBit(several, endMarker + 48 + 20), 1ULL << 40, 155,
         endMarker},
        {"cut inside the last block", several.substr(0, several.size() - 300), 1ULL << 40, 155,
         lastBlock},
        {"intact, the output near the limit", several, plain.size(), 0, 0},
        {"intact, the output past the limit", several, plain.size() - 1,
         tavu::package::bunzip2OutputBoundReached, 0},
    };
    for (const HandOverCase& test : cases) {
        SCOPED_TRACE(test.what);
        const Decoded expected = oneThread(test.stream, test.limit);
        ASSERT_EQ(expected.result, test.result);
        for (const std::size_t keep : {tavu::package::keptBlockOutputBytes, std::size_t{1024}}) {
            ParallelBunzip2Report report;
            const Decoded decoded = parallel(test.stream, test.limit, {3, keep, &report});
            EXPECT_EQ(decoded.result, expected.result);
            EXPECT_TRUE(decoded.output == expected.output)
                << decoded.output.size() << " bytes, expected " << expected.output.size();
            ASSERT_TRUE(report.handedOver);
            if (test.atBit != 0) {
                EXPECT_EQ(report.handedOverAtBit, test.atBit);
            } else {
                EXPECT_NE(std::find(found.begin() + 1, found.end(), report.handedOverAtBit),
                          found.end());
            }
            EXPECT_GT(report.bytesReadAfterHandOver, 0U);
            EXPECT_LE(report.bytesReadAfterHandOver,
                      test.stream.size() - report.handedOverAtBit / 8);
        }
    }
}

// Runs of 12 equal bytes, each followed by one other byte: bzip2 keeps such
// 13 bytes as 6, so that a level-9 block decodes to just under 2 MB, the
// most a worker keeps of one block.
std::string longBlockBytes(std::size_t size)
{
    const std::string noise = patternBytes(size / 13 * 2 + 2, 9);
    std::string bytes;
    bytes.reserve(size);
    unsigned char last = 0;
    for (std::size_t i = 0; bytes.size() < size; i += 2) {
        const auto value =
            static_cast<unsigned char>(last + 1 + static_cast<unsigned char>(noise[i]) % 255);
        last =
            static_cast<unsigned char>(value + 1 + static_cast<unsigned char>(noise[i + 1]) % 255);
        bytes.append(12, static_cast<char>(value));
        bytes.push_back(static_cast<char>(last));
    }
    bytes.resize(size);
    return bytes;
}

// Six workers on blocks that each decode to just under 2 MB: the decoded
// bytes waiting for the writer stay within their bound, although six such
// blocks and the spare jobs would take three times as much, and the workers
// held back do not stall the writer: every block is kept whole and written
// once, in order.
TEST_F(ParallelBunzip2Test, DecodedBytesInFlightStayWithinTheirBound)
{
    const std::string plain = longBlockBytes(16000000);
    const std::string stream = bzip2(plain, 9);
    ASSERT_GE(magics(stream).size(), 9U); // eight blocks and more
    ParallelBunzip2Report report;
    const Decoded decoded =
        parallel(stream, 1ULL << 40, {6, tavu::package::keptBlockOutputBytes, &report});
    ASSERT_EQ(decoded.result, 0);
    EXPECT_TRUE(decoded.output == plain);
    EXPECT_FALSE(report.handedOver);
    EXPECT_LE(report.decodedBytesHighWater, tavu::package::decodedBytesInFlight);
    // At least one block was kept whole before it was written.
    EXPECT_GE(report.decodedBytesHighWater, 1900000U);
}

// A source that is no regular file (a pipe) is read by the one-thread
// decoder from where it stands.
TEST_F(ParallelBunzip2Test, APipeIsDecodedInOneThread)
{
    const std::string text = patternBytes(20000, 6);
    const std::string stream = bzip2(text, 9);
    ASSERT_LT(stream.size(), 65536U); // fits the pipe's buffer
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    ASSERT_EQ(tavu::package::writeAll(writer.get(), stream.data(), stream.size()), 0);
    ASSERT_EQ(writer.close(), 0);
    const UniqueFd out(open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    ParallelBunzip2Report report;
    EXPECT_EQ(bunzip2Parallel(reader.get(), out.get(), 1ULL << 40, {3, 1 << 20, &report}), 0);
    EXPECT_TRUE(report.handedOver);
    EXPECT_TRUE(readFile(target_) == text);
}

// A planted magic splits the first block made only of planted bytes (a
// level-1 block holds some 100 kB) in two candidate ranges; neither decodes,
// the writer decodes the block across the false magic and goes on in
// parallel. With the block's output beyond the limit, the one-thread
// decoder takes over after the blocks before it.
TEST_F(ParallelBunzip2Test, AFalseMagicIsPassedOverByJoiningTheRanges)
{
    const std::string before = patternBytes(250000, 2);
    const std::string stream =
        bzip2(before + plantedBytes(tavu::package::bzip2BlockMagic, 250000), 1);
    ParallelBunzip2Report report;
    Decoded decoded = parallel(stream, 1ULL << 40, {3, 1 << 20, &report});
    ASSERT_EQ(decoded.result, 0);
    EXPECT_FALSE(report.handedOver);
    EXPECT_EQ(report.joinedRanges, 2U); // the last two blocks are all planted bytes
    EXPECT_EQ(report.blocksWritten, 6U);
    EXPECT_TRUE(decoded.output == before + plantedBytes(tavu::package::bzip2BlockMagic, 250000));

    decoded = parallel(stream, 350000, {3, 1 << 20, &report});
    EXPECT_EQ(decoded.result, tavu::package::bunzip2OutputBoundReached);
    EXPECT_TRUE(report.handedOver);
    EXPECT_EQ(report.joinedRanges, 0U);
    EXPECT_EQ(report.handedOverAtByte, 262144U); // four whole pieces, within three blocks
}

} // namespace
