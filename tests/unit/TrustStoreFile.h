// A trust-store file of one freshly made certificate, named by SSL_CERT_FILE
// while the object lives: a TLS context that loads the system's default
// trust store then holds exactly that certificate, whatever this machine has
// installed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <string>
#include <unistd.h>

namespace tavu::test {

// The constructor makes a key, a certificate and the PEM file in turn and then sets the variable;
// the destructor deletes the file. A test should check written() before it loads a store. The
// environment belongs to the whole process, so other threads see the change too.
class TrustStoreFile {
public:
    // `directory` must end in a separator, since the name is simply appended: "/tmp/" in process
    // 42 gives "/tmp/trust-store-42.pem". The process id keeps parallel test processes apart, but
    // two objects with the same directory in one process would share a file.
    explicit TrustStoreFile(const std::string& directory)
        : path_(directory + "trust-store-" + std::to_string(::getpid()) + ".pem")
    {
        const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"),
                                                                      &EVP_PKEY_free);
        const std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
        if (!key || !cert) {
            return;
        }
        X509_set_version(cert.get(), X509_VERSION_3);
        ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
        X509_NAME* name = X509_get_subject_name(cert.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("trust store"), -1, -1,
                                   0);
        // Issuer equal to subject, signed with its own key, makes the certificate self-signed. The
        // signature covers the names, dates and public key, so they must all be set before
        // X509_sign.
        X509_set_issuer_name(cert.get(), name);
        X509_set_pubkey(cert.get(), key.get());
        if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
            return;
        }
        std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path_.c_str(), "w"),
                                                                &std::fclose);
        if (!file) {
            return;
        }
        const bool pemWritten = PEM_write_X509(file.get(), cert.get()) == 1;
        // Buffered output may fail only at the close, so the close counts too. It comes first in
        // the condition so that it also runs after a failed write, and release() keeps the smart
        // pointer from closing the file again.
        written_ = std::fclose(file.release()) == 0 && pemWritten;
        const char* previous = std::getenv("SSL_CERT_FILE");
        hadPrevious_ = previous != nullptr;
        // Copied, because setenv may invalidate the pointer that getenv returned. hadPrevious_
        // tells a variable set to empty text from one that was not set.
        previous_ = hadPrevious_ ? previous : "";
        ::setenv("SSL_CERT_FILE", path_.c_str(), 1);
    }
    ~TrustStoreFile()
    {
        if (hadPrevious_) {
            ::setenv("SSL_CERT_FILE", previous_.c_str(), 1);
        } else {
            ::unsetenv("SSL_CERT_FILE");
        }
        std::remove(path_.c_str());
    }
    TrustStoreFile(const TrustStoreFile&) = delete;
    TrustStoreFile& operator=(const TrustStoreFile&) = delete;

    [[nodiscard]] bool written() const { return written_; }

    // How many certificates (and revocation lists) a context's store holds.
    [[nodiscard]] static int storedObjects(SSL_CTX* ctx)
    {
        return sk_X509_OBJECT_num(X509_STORE_get0_objects(SSL_CTX_get_cert_store(ctx)));
    }

private:
    std::string path_;
    bool written_ = false;
    bool hadPrevious_ = false;
    std::string previous_;
};

} // namespace tavu::test
