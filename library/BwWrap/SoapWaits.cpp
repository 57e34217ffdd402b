#include "SoapWaits.h"

#include "PeerTimeouts.h"
#include "Platform/WorkerThread.h"
#include "SoapReplyLimit.h"
#include "soapH.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <openssl/ssl.h>
#include <poll.h>

namespace {

// The runtime's own receive, the same for every context.
using Receive = size_t (*)(struct soap*, char*, size_t);
std::atomic<Receive> runtimeReceive{nullptr};

// How often a wait for the reply looks at the thread's stop request.
constexpr int stopLookMs = 100;

// The context's receive time-out in real time; zero: none.
std::chrono::milliseconds receiveLimit(const struct soap* context)
{
    if (context->recv_timeout > 0) {
        return std::chrono::seconds(context->recv_timeout);
    }
    // A negative time-out counts microseconds.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::microseconds(-static_cast<long long>(context->recv_timeout)));
}

// Waits for the reply in short steps and hands over to the runtime's receive
// once there is something to read (or the connection failed, which it then
// reports). Out of time it answers as the runtime does at its time-out:
// nothing received, errnum 0.
size_t receiveUnlessStopped(struct soap* context, char* buffer, size_t size)
{
    const Receive receive = runtimeReceive.load();
    const bool buffered = context->ssl != nullptr && SSL_pending(context->ssl) > 0;
    if (soap_valid_socket(context->socket) && !buffered) {
        const std::chrono::milliseconds limit = receiveLimit(context);
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (tavu::platform::currentThreadStopRequested()) {
                context->errnum = ECANCELED;
                return 0;
            }
            pollfd entry{context->socket, POLLIN, 0};
            if (::poll(&entry, 1, stopLookMs) != 0) {
                break;
            }
            if (limit.count() > 0 && std::chrono::steady_clock::now() - start >= limit) {
                context->errnum = 0;
                return 0;
            }
        }
    }
    return receive(context, buffer, size);
}

} // namespace

void makeSoapWaitsStoppable(struct soap* context)
{
    if (context == nullptr || context->frecv == receiveUnlessStopped) {
        return;
    }
    Receive expected = nullptr;
    (void)runtimeReceive.compare_exchange_strong(expected, context->frecv);
    context->frecv = receiveUnlessStopped;
}

void prepareSoapCallContext(struct soap* context)
{
    const int seconds = peerTimeoutSeconds(PeerTimeout::Soap);
    context->recv_timeout = seconds;
    context->send_timeout = seconds;
    context->connect_timeout = seconds;
    makeSoapWaitsStoppable(context);
    limitSoapReplyLength(context);
}
