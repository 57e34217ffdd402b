/*
 * Lets gSOAP call stubs run against two strings instead of a network. Static hooks replace the
 * context's transport functions and find their object through the context's `user` pointer, so
 * nothing else may overwrite that pointer while the object lives. A test prepares a reply, makes
 * the call, and then inspects what the send hook collected. Setting a reply rewinds the read
 * position; sent data and the count of opens build up across calls.
 */
#include "CaptureTransport.h"

#include <algorithm>
#include <cstring>

namespace tavu::test {

namespace {
// Any valid-looking socket value: the hooks below make sure the runtime never
// hands it to the operating system.
constexpr SOAP_SOCKET kFakeSocket = 1'000'000;
} // namespace

CaptureTransport::CaptureTransport() : ctx_(soap_new()), owned_(true)
{
    install();
}

CaptureTransport::CaptureTransport(struct soap* borrowed) : ctx_(borrowed), owned_(false)
{
    install();
}

void CaptureTransport::install()
{
    ctx_->user = this;
    ctx_->fopen = &CaptureTransport::open;
    ctx_->fsend = &CaptureTransport::send;
    ctx_->frecv = &CaptureTransport::receive;
    ctx_->fclose = &CaptureTransport::close;
    ctx_->fclosesocket = &CaptureTransport::closeSocket;
    ctx_->fshutdownsocket = &CaptureTransport::shutdownSocket;
    ctx_->fpoll = &CaptureTransport::poll;
}

CaptureTransport::~CaptureTransport()
{
    // Only a context made here is freed here; a borrowed one stays with its owner.
    if (!owned_) {
        // The hooks left installed need no object; the pointer to it must go.
        ctx_->user = nullptr;
        return;
    }
    soap_destroy(ctx_);
    soap_end(ctx_);
    soap_free(ctx_);
}

// Content-Length is computed from the body: "<a/>" is announced as 4 bytes. Any status other than
// 200 carries the reason text of a 500.
void CaptureTransport::setReply(const std::string& body, int httpStatus,
                                const std::string& contentType)
{
    reply_ = "HTTP/1.1 " + std::to_string(httpStatus) +
             (httpStatus == 200 ? " OK" : " Internal Server Error") +
             "\r\nContent-Type: " + contentType +
             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    replyOffset_ = 0;
}

void CaptureTransport::setRawReply(const std::string& reply)
{
    reply_ = reply;
    replyOffset_ = 0;
}

// Empty when nothing sent contains an XML declaration.
std::string CaptureTransport::sentXml() const
{
    const size_t start = sent_.find("<?xml");
    return start == std::string::npos ? std::string() : sent_.substr(start);
}

CaptureTransport& CaptureTransport::self(struct soap* ctx)
{
    return *static_cast<CaptureTransport*>(ctx->user);
}

SOAP_SOCKET CaptureTransport::open(struct soap* ctx, const char* /*endpoint*/, const char* /*host*/,
                                   int /*port*/)
{
    ++self(ctx).opens_;
    return kFakeSocket;
}

int CaptureTransport::send(struct soap* ctx, const char* data, size_t size)
{
    self(ctx).sent_.append(data, size);
    return SOAP_OK;
}

// Hands out the reply in pieces no larger than the runtime's buffer: with a 10-byte reply and a
// 4-byte buffer, the calls give 4, 4, 2 and then 0. The runtime takes 0 as the end of the stream.
size_t CaptureTransport::receive(struct soap* ctx, char* buffer, size_t size)
{
    CaptureTransport& transport = self(ctx);
    const size_t count = std::min(size, transport.reply_.size() - transport.replyOffset_);
    std::memcpy(buffer, transport.reply_.data() + transport.replyOffset_, count);
    transport.replyOffset_ += count;
    return count;
}

int CaptureTransport::close(struct soap* /*ctx*/)
{
    return SOAP_OK;
}

int CaptureTransport::closeSocket(struct soap* /*ctx*/, SOAP_SOCKET /*socket*/)
{
    return SOAP_OK;
}

int CaptureTransport::shutdownSocket(struct soap* /*ctx*/, SOAP_SOCKET /*socket*/, int /*how*/)
{
    return SOAP_OK;
}

// SOAP_OK tells the runtime that the connection is still usable.
int CaptureTransport::poll(struct soap* /*ctx*/)
{
    return SOAP_OK;
}

} // namespace tavu::test
