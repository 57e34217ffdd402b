#pragma once

#include <memory>
#include <stdsoap2.h>
#include <string>

namespace tavu::test {

// Where the tests' calls go; the capture answers them, nothing listens there.
inline constexpr const char* kEndpoint = "http://127.0.0.1/qvbw";

// A SOAP context whose transport is memory: what a call stub sends is kept
// for inspection, and what it receives is a prepared HTTP reply. No socket
// is ever opened.
class CaptureTransport {
public:
    CaptureTransport();
    // Installs the memory transport on a context someone else owns and frees
    // (a client session's, say); it must outlive this object.
    explicit CaptureTransport(struct soap* borrowed);
    CaptureTransport(const CaptureTransport&) = delete;
    CaptureTransport& operator=(const CaptureTransport&) = delete;
    ~CaptureTransport();

    [[nodiscard]] struct soap* context() const { return ctx_; }

    // The next call receives this body behind an HTTP status line and
    // headers with the given status and content type.
    void setReply(const std::string& body, int httpStatus = 200,
                  const std::string& contentType = "application/soap+xml; charset=utf-8");

    // The next call receives these bytes as they stand: status line,
    // headers and body.
    void setRawReply(const std::string& reply);

    // Everything sent since the last clearSent(): HTTP headers and XML.
    [[nodiscard]] const std::string& sent() const { return sent_; }
    // The XML part of what was sent (from the XML declaration or envelope on).
    [[nodiscard]] std::string sentXml() const;
    void clearSent() { sent_.clear(); }

    [[nodiscard]] int opens() const { return opens_; }

private:
    static SOAP_SOCKET open(struct soap* ctx, const char* endpoint, const char* host, int port);
    static int send(struct soap* ctx, const char* data, size_t size);
    static size_t receive(struct soap* ctx, char* buffer, size_t size);
    static int close(struct soap* ctx);
    static int closeSocket(struct soap* ctx, SOAP_SOCKET socket);
    static int shutdownSocket(struct soap* ctx, SOAP_SOCKET socket, int how);
    static int poll(struct soap* ctx);
    static CaptureTransport& self(struct soap* ctx);

    void install();

    struct soap* ctx_;
    bool owned_;
    std::string sent_;
    std::string reply_;
    size_t replyOffset_ = 0;
    int opens_ = 0;
};

} // namespace tavu::test
