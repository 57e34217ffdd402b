#pragma once
// A SOAP context whose transport is memory: what a call sends is captured, what it receives
// is a canned HTTP reply. Connecting does nothing, so no test touches the network.

#include <memory>
#include <string>
#include <string_view>

struct soap;

namespace tavu::test {

class CaptureTransport {
public:
    // reply: the complete HTTP response the peer gives to the next call.
    explicit CaptureTransport(std::string reply = {});
    ~CaptureTransport();
    CaptureTransport(const CaptureTransport&) = delete;
    CaptureTransport& operator=(const CaptureTransport&) = delete;

    [[nodiscard]] struct soap* soap() const { return soap_; }
    void setReply(std::string reply);

    // Everything sent since the last setReply.
    [[nodiscard]] const std::string& sent() const { return sent_; }
    // The XML after the HTTP header block of what was sent.
    [[nodiscard]] std::string sentXml() const;
    // The value of an HTTP header field of what was sent, empty when missing.
    [[nodiscard]] std::string sentField(std::string_view name) const;

private:
    static int onSend(struct soap* soap, const char* data, std::size_t size);
    static std::size_t onReceive(struct soap* soap, char* buffer, std::size_t size);
    static int onOpen(struct soap* soap, const char* endpoint, const char* host, int port);
    static int onClose(struct soap* soap);

    struct soap* soap_;
    std::string sent_;
    std::string reply_;
    std::size_t replyPos_ = 0;
};

// An HTTP response carrying the given SOAP document; status 500 is how peers send faults.
[[nodiscard]] std::string httpReply(std::string_view xml, int status = 200,
                                    std::string_view contentType = "application/soap+xml");

// The text of a file under the test's fixture directory; fails the test when unreadable.
[[nodiscard]] std::string fixture(const std::string& name);

// A golden fixture as the writer's text is compared with it: without the final line breaks
// that an editor leaves at the end of the file.
[[nodiscard]] std::string goldenFixture(const std::string& name);

// The element text between the first "<tag" and the matching "</tag>", both included.
[[nodiscard]] std::string elementText(const std::string& xml, const std::string& tag);

// Gives the reply fixture (under "replies/") to one call of a client stub, with a default
// request, and returns the stub's result.
template <typename Request, typename Response, typename Stub>
[[nodiscard]] int receiveFixture(CaptureTransport& transport, const std::string& name, Stub stub,
                                 Response& response)
{
    transport.setReply(httpReply(fixture("replies/" + name)));
    Request request;
    return stub(transport.soap(), "https://127.0.0.1/zv", nullptr, &request, &response);
}

} // namespace tavu::test
