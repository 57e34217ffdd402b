// Signed files made by the test builder (OpenSSL's command line signs them)
// against the verifier with the test build's trusted certificate.
#include "SignedFile.h"

#include "../library/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sys/wait.h>

namespace {

using tavu::test::TempDir;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string randomBytes(std::size_t size)
{
    // Seeding with the size makes the bytes repeatable: every case of 3000 bytes gets the same
    // payload on every run, so a failure can be reproduced.
    std::mt19937 gen(static_cast<unsigned>(size));
    std::string out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(gen());
    return out;
}

// Writes `payload` and signs it into dir/"signed" with the builder.
void makeSigned(const TempDir& dir, const std::string& payload, const std::string& options)
{
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the builder reads it.
        std::ofstream(dir.file("payload"), std::ios::binary) << payload;
    }
    // The options are appended without a separator, so a non-empty option string must begin with a
    // blank. The command goes through a shell, which is what lets ' SHA256 ' keep its blanks
    // inside the quotes.
    const std::string command = std::string("/usr/bin/python3 ") + MAKE_SIGNED + " " + dir.file("payload") + " "
        + dir.file("signed") + options;
    // A fatal failure leaves only this helper. Callers wrap the call in ASSERT_NO_FATAL_FAILURE so
    // that their test stops too.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Case {
    const char* name;
    std::size_t payloadSize;
    std::string options; // for the builder
    // 0 means verified and 1 refused.
    int result;
    bool extracted;      // the payload file is written
    // Looked at only when extracted is true.
    bool payloadIntact;  // and equals the original payload
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// These strings and the case table are built at run time in the order they stand in. Moving the
// table above them would make it read strings that are not constructed yet.
const std::string keys = TEST_KEYS;
const std::string trusted = " --cert " + keys + "/trusted.crt --key " + keys + "/trusted.key";
const std::string other = " --cert " + keys + "/other.crt --key " + keys + "/other.key";
// The signer's certificate comes first and five copies of the other one follow, which makes the
// six of the six_certificates case.
const std::string longChain = trusted + " --cert " + keys + "/other.crt --cert " + keys + "/other.crt --cert "
    + keys + "/other.crt --cert " + keys + "/other.crt --cert " + keys + "/other.crt";

// A refusal does not imply a missing output file. Of the rows with result 1, only
// other_certificate and truncated_trailer leave none; after a tampered payload the file exists
// with wrong content. Callers must therefore go by the verdict, not by whether the file is there.
const Case cases[] = {
    {"top_with_context", 5000, trusted + " --position top", 0, true, true},
    {"bottom_with_context", 5000, trusted + " --position bottom", 0, true, true},
    {"top_without_context", 4096, trusted + " --position top --no-context", 0, true, true},
    {"bottom_without_context", 4097, trusted + " --position bottom --no-context", 0, true, true},
    {"bottom_empty_payload", 0, trusted + " --position bottom", 0, true, true},
    {"hash_in_capitals_with_blanks", 3000, trusted + " --hash ' SHA256 '", 0, true, true},
    {"sha1", 3000, trusted + " --hash sha1 --position bottom", 0, true, true},
    {"md5_refused", 3000, trusted + " --hash md5", 1, true, true},
    {"six_certificates", 3000, longChain + " --position bottom", 0, true, true},
    {"other_certificate", 3000, other, 1, false, false},
    {"trusted_certificate_other_key", 3000,
        " --cert " + keys + "/trusted.crt --key " + keys + "/other.key", 1, true, true},
    {"payload_tampered_top", 70000, trusted + " --tamper payload", 1, true, false},
    {"payload_tampered_bottom", 70000, trusted + " --position bottom --tamper payload", 1, true, false},
    {"context_tampered_top", 3000, trusted + " --tamper context", 1, true, true},
    {"context_tampered_bottom", 3000, trusted + " --position bottom --tamper context", 1, true, true},
    {"signature_tampered", 3000, trusted + " --tamper signature", 1, true, true},
    {"signature_longer_than_key", 3000, trusted + " --tamper longsig", 1, true, true},
    {"no_signature_line", 3000, trusted + " --no-signature", 1, true, true},
    {"truncated_trailer", 3000, trusted + " --truncate 40", 1, false, false},
    {"truncated_payload", 3000, trusted + " --position bottom --truncate 40", 1, true, false},
};

class SignedFileTest : public ::testing::TestWithParam<Case> {
protected:
    TempDir dir_;
};

TEST_P(SignedFileTest, VerifiesOnlyIntactFilesOfTheTrustedSigner)
{
    const Case& c = GetParam();
    const std::string payload = randomBytes(c.payloadSize);
    ASSERT_NO_FATAL_FAILURE(makeSigned(dir_, payload, c.options));

    const std::string out = dir_.file("zvpackage.binary");
    const auto verdict = signedfile::verifySignedFile(dir_.file("signed"), signedfile::trustedSigningCertificate(), out);
    EXPECT_EQ(verdict.result, c.result) << verdict.reason;
    // Every builder file carries blocks, intact or not: none may pass as unsigned.
    EXPECT_TRUE(verdict.blocksPresent) << verdict.reason;
    EXPECT_EQ(std::filesystem::exists(out), c.extracted);
    if (c.extracted) {
        // Comparing two bools keeps a failure message short; comparing the strings directly would
        // print up to 70000 random bytes.
        EXPECT_EQ(readAll(out) == payload, c.payloadIntact);
    }
}

// GoogleTest accepts only letters, digits and underscores in these suffixes and requires them to
// be unique, so the case names have to follow that rule.
INSTANTIATE_TEST_SUITE_P(Builder, SignedFileTest, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(SignedFile, AFileWithoutBlocksIsUnsignedNotFailed)
{
    TempDir dir;
    {
        std::ofstream(dir.file("plain"), std::ios::binary) << randomBytes(20000);
    }
    const auto verdict = signedfile::verifySignedFile(dir.file("plain"), signedfile::trustedSigningCertificate(),
        dir.file("out"));
    // The result is 1 here just as for a refused signature; blocksPresent is what tells an
    // unsigned file from a bad one.
    EXPECT_EQ(verdict.result, 1);
    EXPECT_FALSE(verdict.blocksPresent);
}

TEST(SignedFile, NothingTrustedRefusesAValidFile)
{
    TempDir dir;
    ASSERT_NO_FATAL_FAILURE(makeSigned(dir, randomBytes(100), trusted));
    // The file is signed with the trusted pair, so the certificate argument is what has to bring
    // about the refusal, and no payload may be written.
    const auto verdict = signedfile::verifySignedFile(dir.file("signed"), "", dir.file("out"));
    EXPECT_EQ(verdict.result, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
}

TEST(SignedFile, UnsignedAndDegenerateInputsAreNotSignedFiles)
{
    const std::string fp = "--=</Begin QV Signed File Fingerprint\\>=--\n";
    // The marker line is 43 bytes long, so a stated length of 10 cannot even cover the marker. In
    // the last input the marker has 20001 bytes before it and more than 11000 after it, far from
    // either end of the file.
    const std::string inputs[] = {
        "",
        "BZh91AY&SY plain package bytes\n",
        fp,                                            // marker only, no length
        fp + "Fingerprint Length: 999999\n",           // longer than the file
        "payload\n" + fp + "Fingerprint Length: 000010\n", // shorter than its own marker
        std::string(20000, 'x') + "\n" + fp + "Fingerprint Length: 000050\n" + std::string(11000, 'y'),
    };
    for (const auto& input : inputs) {
        std::string reason;
        // The cut to 40 characters keeps the long last input out of the failure message.
        EXPECT_FALSE(signedfile::parseSignedFile(signedfile::MemorySource(input), reason)) << input.substr(0, 40);
        EXPECT_FALSE(reason.empty());
    }
}

TEST(SignedFile, Base64DecodingSkipsForeignCharactersAndHonoursTheLimit)
{
    EXPECT_EQ(signedfile::decodeBase64("aGVs\nbG8=", 16), "hello");
    // Blanks and the asterisk are skipped, and the closing padding may be missing.
    EXPECT_EQ(signedfile::decodeBase64("aG Vs*bG8", 16), "hello");
    // The limit counts decoded bytes and is inclusive: the five bytes of "hello" fit into 5. With
    // 4 the call gives no result at all, not a shortened one.
    EXPECT_EQ(signedfile::decodeBase64("aGVsbG8=", 5), "hello");
    EXPECT_FALSE(signedfile::decodeBase64("aGVsbG8=", 4));
}

} // namespace
