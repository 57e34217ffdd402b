/*
 * Replaces the network beneath a gSOAP context: what a client sends is collected in a string, and
 * what it reads comes from a prepared reply. The static callbacks find their object through the
 * context's user pointer. Sent bytes pile up until setReply clears them and rewinds the reply, so
 * it belongs before each further exchange. The free functions prepare replies and expected texts
 * for such tests.
 */
#include "CaptureTransport.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdsoap2.h>

namespace tavu::test {

CaptureTransport::CaptureTransport(std::string reply)
    : soap_(soap_new2(SOAP_IO_DEFAULT, SOAP_IO_DEFAULT)), reply_(std::move(reply))
{
    // Ties the context to this address, so the object must not move while soap_ is in use.
    soap_->user = this;
    soap_->fsend = &CaptureTransport::onSend;
    soap_->frecv = &CaptureTransport::onReceive;
    soap_->fopen = &CaptureTransport::onOpen;
    soap_->fclose = &CaptureTransport::onClose;
}

CaptureTransport::~CaptureTransport()
{
    // The order matters: managed objects first, then the remaining managed memory, and last the
    // context that tracks both.
    soap_destroy(soap_);
    soap_end(soap_);
    soap_free(soap_);
}

void CaptureTransport::setReply(std::string reply)
{
    reply_ = std::move(reply);
    replyPos_ = 0;
    sent_.clear();
}

std::string CaptureTransport::sentXml() const
{
    const auto end = sent_.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : sent_.substr(end + 4);
}

// The key starts with the line break before the name, so "Host" can't match inside another field's
// name. Case counts, and a missing field gives an empty string.
std::string CaptureTransport::sentField(std::string_view name) const
{
    const std::string key = "\r\n" + std::string(name) + ": ";
    const auto begin = sent_.find(key);
    if (begin == std::string::npos) {
        return {};
    }
    const auto valueBegin = begin + key.size();
    return sent_.substr(valueBegin, sent_.find("\r\n", valueBegin) - valueBegin);
}

int CaptureTransport::onSend(struct soap* soap, const char* data, std::size_t size)
{
    static_cast<CaptureTransport*>(soap->user)->sent_.append(data, size);
    return SOAP_OK;
}

std::size_t CaptureTransport::onReceive(struct soap* soap, char* buffer, std::size_t size)
{
    auto* self = static_cast<CaptureTransport*>(soap->user);
    const std::size_t n = std::min(size, self->reply_.size() - self->replyPos_);
    std::memcpy(buffer, self->reply_.data() + self->replyPos_, n);
    self->replyPos_ += n;
    // Once the reply is used up this is 0, which gSOAP takes as the end of input.
    return n;
}

int CaptureTransport::onOpen(struct soap* /*soap*/, const char* /*endpoint*/, const char* /*host*/,
                             int /*port*/)
{
    return SOAP_OK;
}

int CaptureTransport::onClose(struct soap* /*soap*/)
{
    return SOAP_OK;
}

std::string httpReply(std::string_view xml, int status, std::string_view contentType)
{
    std::ostringstream out;
    out << "HTTP/1.1 " << status << (status == 200 ? " OK" : " Internal Server Error")
        << "\r\nContent-Type: " << contentType
        << "; charset=utf-8\r\nContent-Length: " << xml.size() << "\r\nConnection: close\r\n\r\n"
        << xml;
    return out.str();
}

std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(TAVU_ZVM_FIXTURE_DIR) + "/" + name, std::ios::binary);
    // A missing file fails the test but doesn't stop it; the caller gets an empty string.
    EXPECT_TRUE(in.good()) << "cannot read fixture " << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string goldenFixture(const std::string& name)
{
    std::string text = fixture(name);
    // Only line ends at the very end go; those inside the text stay.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

std::string elementText(const std::string& xml, const std::string& tag)
{
    // The bracket is left open so that a tag with attributes matches too.
    const auto begin = xml.find("<" + tag);
    const std::string close = "</" + tag + ">";
    const auto end = xml.find(close, begin);
    if (begin == std::string::npos || end == std::string::npos) {
        return {};
    }
    return xml.substr(begin, end + close.size() - begin);
}

} // namespace tavu::test
