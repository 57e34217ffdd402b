// Signed firmware files: a payload with a context block, a fingerprint block
// (digest name and signature) and the signer's PEM certificate chain, either
// in front of the payload or behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace signedfile {

// Random access to the signed bytes, so the parser can run over a file of
// hundreds of megabytes without holding it, and over memory in the fuzzer.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // Reads up to `count` bytes at `offset`; returns how many were read.
    virtual std::size_t read(std::uint64_t offset, char* buffer, std::size_t count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::size_t read(std::uint64_t offset, char* buffer, std::size_t count) const override;

private:
    std::string_view bytes_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    std::uint64_t size() const override { return size_; }
    std::size_t read(std::uint64_t offset, char* buffer, std::size_t count) const override;

private:
    int fd_ = -1;
    std::uint64_t size_ = 0;
};

enum class HashType { Sha1 = 0, Sha256 = 1, Sha512 = 2, Unknown = -1 };

// At most this many certificates of a chain are kept: the signer's and four
// intermediates; further ones are passed over.
inline constexpr std::size_t kMaxCertificates = 5;
// A trailing block set is looked for only in this many bytes before the end.
inline constexpr std::uint64_t kTrailerSearch = 10240;

struct SignedLayout {
    bool binaryOnBottom = true;
    bool contextPresent = false;
    std::uint64_t blocksStart = 0;
    std::uint64_t contextLength = 0;
    std::uint64_t fingerprintLength = 0;
    std::uint64_t payloadStart = 0;
    std::uint64_t payloadEnd = 0;
    std::string contextText;
    std::string fingerprintText;
    std::vector<std::string> certificates; // PEM texts, the signer's first
    std::string keyId;
    HashType hashType = HashType::Sha512;
    std::string signatureBase64;
    bool signaturePresent = false;
};

// The reason parseSignedFile gives for bytes that carry no signature blocks
// at all, as opposed to blocks that are there but broken.
inline constexpr std::string_view kNotSignedReason = "no signature blocks found: the file is not a signed file";

// Finds and reads the blocks. Returns nothing, with the reason, when the
// bytes are not a well-formed signed file.
std::optional<SignedLayout> parseSignedFile(const ByteSource& source, std::string& reason);

HashType lookupHashType(std::string_view name);

// Decodes standard base64, skipping characters outside the alphabet. Returns
// nothing when the decoded value would exceed `limit` bytes.
std::optional<std::string> decodeBase64(std::string_view text, std::size_t limit);

struct VerifyResult {
    int result = 1; // 0 verified, 1 not verified
    std::string reason;
    bool payloadExtracted = false;
    // The file carries signature blocks (well-formed or not): such a file is
    // never to be taken as an unsigned package.
    bool blocksPresent = false;
};

// Checks that the file's signing certificate is `trustedPem`, writes the
// payload to `extractPath` and verifies the signature over the context and
// the exact bytes written. `trustedPem` empty: nothing is trusted.
VerifyResult verifySignedFile(const std::string& path, std::string_view trustedPem,
    const std::string& extractPath);

// Copies the payload of a signed file whose signature is not to be trusted
// to `extractPath`, so that it can be described (never installed without the
// operator's explicit override). 0, or 1 with the reason when the file holds
// no well-formed blocks or the payload cannot be copied.
int extractSignedPayload(const std::string& path, const std::string& extractPath, std::string& reason);

// The certificate built into this program (empty when the build trusts none).
std::string_view trustedSigningCertificate();
// What the library log says of a build that trusts no certificate.
inline constexpr const char* kNoTrustedCertificateNote =
    "This build trusts no package signing certificate: signed packages fail verification";

// The program's entry: verifies `fileName` against the built-in certificate
// and extracts the payload into "zvpackage.binary" in the current directory.
// 0 verified, 1 in every other case.
int verify_signed_file(const char* fileName);
// As verify_signed_file, and gives the reason of a failure.
VerifyResult verifyWithBuiltInCertificate(const std::string& fileName);

} // namespace signedfile
