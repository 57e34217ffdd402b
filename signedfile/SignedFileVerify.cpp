// Verification of a signed file against the trusted signing certificate.
#include "SignedFile.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace signedfile {
namespace {

// Large enough that a package of hundreds of megabytes streams at disk speed.
constexpr std::size_t kChunk = 64 * 1024;

// One deleter serves all the handle types, since the overload is picked by the pointer type.
// unique_ptr skips the deleter for a null pointer, which matters for fclose, as it must not be
// given one. The result of fclose is dropped here, so code that must know whether the last bytes
// were written flushes or closes the file itself.
struct Deleter {
    void operator()(X509* p) const { X509_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(std::FILE* p) const { std::fclose(p); }
};
template <typename T> using Owned = std::unique_ptr<T, Deleter>;

// Gives the caller ownership of the first certificate in the text, or null when none can be
// parsed.
Owned<X509> readCertificate(std::string_view pem)
{
    // The BIO reads the caller's memory in place and takes an explicit length, so the view needs
    // no closing zero byte. The parsed certificate does not point into that memory, so the BIO can
    // go before the return.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (bio == nullptr)
        return nullptr;
    Owned<X509> cert(PEM_read_bio_X509(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    return cert;
}

// The EVP_sha functions return shared constants, so the result is never freed. Null makes
// extractAndVerify report an unsupported digest, but only after the payload has been copied.
const EVP_MD* digestOf(HashType type)
{
    switch (type) {
    case HashType::Sha1: return EVP_sha1();
    case HashType::Sha256: return EVP_sha256();
    case HashType::Sha512: return EVP_sha512();
    case HashType::Unknown: break;
    }
    return nullptr;
}

// Writes the payload to `out` and feeds the very same bytes to the digest,
// so what is verified is what the caller unpacks.
bool copyAndDigest(const ByteSource& source, const SignedLayout& layout, std::FILE* out, EVP_MD_CTX* digest,
    std::string& reason)
{
    std::vector<char> storage(kChunk);
    char* buffer = storage.data();
    // Each round takes a full chunk or what is left: a payload of 150000 bytes is read as 65536,
    // 65536 and 18928. An empty range skips the loop.
    for (std::uint64_t pos = layout.payloadStart; pos < layout.payloadEnd;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, layout.payloadEnd - pos));
        const std::size_t got = source.read(pos, buffer, want);
        if (got != want) {
            reason = "the signed file could not be read";
            return false;
        }
        if (std::fwrite(buffer, 1, got, out) != got) {
            reason = "the payload could not be written";
            return false;
        }
        // A digest failure does not stop the copy: the digest is dropped, the remaining chunks are
        // still written, and the reason set here makes the final return false. Callers must
        // therefore pass in an empty reason.
        if (digest != nullptr && EVP_DigestVerifyUpdate(digest, buffer, got) != 1) {
            reason = "the digest failed";
            digest = nullptr;
        }
        pos += got;
    }
    return reason.empty();
}

// A layout without a context adds nothing to the digest and counts as success.
bool digestContext(EVP_MD_CTX* digest, const SignedLayout& layout)
{
    if (!layout.contextPresent)
        return true;
    const std::string_view text(layout.contextText.c_str()); // up to the first zero byte
    return EVP_DigestVerifyUpdate(digest, text.data(), text.size()) == 1;
}

// Extracts the payload and checks the signature over context and payload in
// the order in which they stand in the file.
VerifyResult extractAndVerify(const ByteSource& source, const SignedLayout& layout, X509* signer,
    const std::string& extractPath)
{
    VerifyResult out;
    Owned<std::FILE> file(std::fopen(extractPath.c_str(), "wb"));
    if (!file) {
        out.reason = "the payload file could not be created";
        return out;
    }
    out.payloadExtracted = true;
    Owned<EVP_PKEY> key(X509_get_pubkey(signer));
    Owned<EVP_MD_CTX> digest(EVP_MD_CTX_new());
    const EVP_MD* md = digestOf(layout.hashType);
    bool ready = key && digest && md != nullptr
        && EVP_DigestVerifyInit(digest.get(), nullptr, md, nullptr, key.get()) == 1;
    // The signature depends on byte order. A context above the payload must be hashed before the
    // copy, one below it only afterwards.
    if (ready && layout.binaryOnBottom)
        ready = digestContext(digest.get(), layout);
    // When the set-up failed, the payload is still written, just without a digest; the set-up
    // error is reported after the copy.
    if (!copyAndDigest(source, layout, file.get(), ready ? digest.get() : nullptr, out.reason))
        return out;
    // fwrite may only have filled the stdio buffer, so a full disk can first show up at this
    // flush.
    if (std::fflush(file.get()) != 0) {
        out.reason = "the payload could not be written";
        return out;
    }
    if (ready && !layout.binaryOnBottom)
        ready = digestContext(digest.get(), layout);
    if (!ready) {
        out.reason = md == nullptr ? "the digest named by the fingerprint is not supported"
                                   : "the verifier could not be set up";
        return out;
    }
    if (!layout.signaturePresent) {
        out.reason = "the fingerprint holds no signature";
        return out;
    }
    // The signature can be no longer than the signing key's own size.
    const auto signature = decodeBase64(layout.signatureBase64, static_cast<std::size_t>(EVP_PKEY_get_size(key.get())));
    if (!signature) {
        out.reason = "the signature is longer than the signing key allows";
        return out;
    }
    // Only 1 means a match; 0 and negative values are both refused.
    if (EVP_DigestVerifyFinal(digest.get(), reinterpret_cast<const unsigned char*>(signature->data()),
            signature->size())
        != 1) {
        out.reason = "the signature does not match the file";
        return out;
    }
    out.result = 0;
    return out;
}

} // namespace

// Checks run from cheap to costly, and nothing is written to extractPath until the file's first
// certificate has been found equal to the trusted one. The key used for the signature is therefore
// the trusted key.
VerifyResult verifySignedFile(const std::string& path, std::string_view trustedPem, const std::string& extractPath)
{
    VerifyResult out;
    const FileSource source(path);
    if (!source.isOpen()) {
        out.reason = "the signed file could not be opened";
        return out;
    }
    const auto layout = parseSignedFile(source, out.reason);
    // Any other parse error still counts as a file that has signature blocks, though damaged ones.
    out.blocksPresent = out.reason != kNotSignedReason;
    if (!layout)
        return out;
    if (layout->certificates.empty()) {
        out.reason = "the file holds no signing certificate";
        return out;
    }
    const Owned<X509> signer = readCertificate(layout->certificates.front());
    if (!signer) {
        out.reason = "the signing certificate could not be read";
        return out;
    }
    if (trustedPem.empty()) {
        out.reason = "this build trusts no signing certificate";
        return out;
    }
    const Owned<X509> trusted = readCertificate(trustedPem);
    if (!trusted || X509_cmp(signer.get(), trusted.get()) != 0) {
        out.reason = "the file is not signed with the trusted certificate";
        return out;
    }
    VerifyResult verdict = extractAndVerify(source, *layout, signer.get(), extractPath);
    // The verdict is a fresh object, so the flag found while parsing has to be set again.
    verdict.blocksPresent = true;
    return verdict;
}

// Copies the payload without looking at the signature or the certificates, so 0 only means that
// the copy is complete.
int extractSignedPayload(const std::string& path, const std::string& extractPath, std::string& reason)
{
    const FileSource source(path);
    if (!source.isOpen()) {
        reason = "the signed file could not be opened";
        return 1;
    }
    const auto layout = parseSignedFile(source, reason);
    if (!layout)
        return 1;
    Owned<std::FILE> file(std::fopen(extractPath.c_str(), "wb"));
    if (!file) {
        reason = "the payload file could not be created";
        return 1;
    }
    // copyAndDigest succeeds only if the reason is empty, so text left by the caller would turn a
    // good copy into a failure.
    reason.clear();
    if (!copyAndDigest(source, *layout, file.get(), nullptr, reason))
        return 1;
    // release() hands the file over before it is closed, or the deleter would close it a second
    // time. The explicit close also reveals errors in writing the last buffered bytes.
    if (std::fclose(file.release()) != 0) {
        reason = "the payload could not be written";
        return 1;
    }
    return 0;
}

// The payload name is relative, so the file lands in the current working directory.
VerifyResult verifyWithBuiltInCertificate(const std::string& fileName)
{
    return verifySignedFile(fileName, trustedSigningCertificate(), "zvpackage.binary");
}

// Reduces the verdict to its result code; the reason is lost. Null is caught first because a
// std::string must not be built from it.
int verify_signed_file(const char* fileName)
{
    if (fileName == nullptr)
        return 1;
    return verifyWithBuiltInCertificate(fileName).result;
}

} // namespace signedfile
