#include "HttpsServer.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <stdsoap2.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavu::sim {
namespace {

// Deletes a gSOAP context in the runtime's order.
void releaseContext(soap* context)
{
    if (context == nullptr) {
        return;
    }
    soap_destroy(context);
    soap_end(context);
    soap_free(context);
}

std::string soapErrorText(soap* context)
{
    const char* const* text = soap_faultstring(context);
    return text != nullptr && *text != nullptr ? *text : "error " + std::to_string(context->error);
}

std::string listenKey(const std::string& address, std::uint16_t port)
{
    return address + " " + std::to_string(port);
}

// The servers of this process that listen, by address and port, for a
// service that is started where one of them listens already.
std::mutex listenersMutex;
std::map<std::string, HttpsServer*> listeners;

} // namespace

void initialiseTls()
{
    static std::once_flag once;
    std::call_once(once, [] { soap_ssl_init(); });
}

ConnectionContext& connectionOf(soap* context)
{
    return *static_cast<ConnectionContext*>(context->user);
}

int answerFault(soap* context, const Fault& fault)
{
    connectionOf(context).fault = fault;
    const char* subcode = fault.subcode.empty() ? nullptr : fault.subcode.c_str();
    if (fault.code == "SOAP-ENV:Receiver") {
        return soap_receiver_fault_subcode(context, subcode, fault.reason.c_str(), nullptr);
    }
    return soap_sender_fault_subcode(context, subcode, fault.reason.c_str(), nullptr);
}

int HttpsServer::start(const std::string& address, std::uint16_t port,
                       const std::string& certificatePem, SoapServiceHooks hooks,
                       std::string& error)
{
    initialiseTls();
    address_ = address;
    const Service own = std::make_shared<const SoapServiceHooks>(std::move(hooks));
    services_.push_back(own);
    if (port != 0) {
        const std::lock_guard<std::mutex> registry(listenersMutex);
        const auto host = listeners.find(listenKey(address, port));
        if (host != listeners.end()) {
            {
                const std::lock_guard<std::mutex> hold(host->second->servicesMutex_);
                for (const Service& served : host->second->services_) {
                    if (served->path == own->path) {
                        error = address + ":" + std::to_string(port) + ": " + own->path +
                                " is served there already";
                        services_.clear();
                        return 1;
                    }
                }
                host->second->services_.push_back(own);
            }
            hostKey_ = host->first;
            port_ = port;
            return 0;
        }
    }
    listener_ = soap_new();
    if (listener_ == nullptr) {
        error = "cannot create a SOAP context";
        return 1;
    }
    soap_set_namespaces(listener_, own->namespaces);
    listener_->bind_flags = SO_REUSEADDR;
    listener_->send_timeout = kConnectionTimeoutSeconds;
    listener_->recv_timeout = kConnectionTimeoutSeconds;
    listener_->accept_timeout = kConnectionTimeoutSeconds;
    // No client is authenticated, so the system's trust store is not
    // loaded: parsing the whole bundle took most of the simulator's start
    // under the sanitizers, once for every service.
    if (soap_ssl_server_context(listener_, SOAP_SSL_NO_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH,
                                certificatePem.c_str(), nullptr, nullptr, nullptr, nullptr,
                                nullptr, "tavu-sim") != 0 ||
        !soap_valid_socket(soap_bind(listener_, address.c_str(), port, 64))) {
        error = address + ":" + std::to_string(port) + ": " + soapErrorText(listener_);
        releaseContext(listener_);
        listener_ = nullptr;
        return 1;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(listener_->master, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(reinterpret_cast<const sockaddr_in*>(&bound)->sin_port);
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        releaseContext(listener_);
        listener_ = nullptr;
        return 1;
    }
    wakeRead_.reset(pipeFds[0]);
    wakeWrite_.reset(pipeFds[1]);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    const std::lock_guard<std::mutex> registry(listenersMutex);
    listenKey_ = listenKey(address, port_);
    listeners.emplace(listenKey_, this);
    return 0;
}

void HttpsServer::stop()
{
    {
        const std::lock_guard<std::mutex> registry(listenersMutex);
        if (!hostKey_.empty()) {
            // A joined service leaves its host; requests that hold it finish.
            const auto host = listeners.find(hostKey_);
            if (host != listeners.end() && !services_.empty()) {
                const std::lock_guard<std::mutex> hold(host->second->servicesMutex_);
                std::erase(host->second->services_, services_.front());
            }
            hostKey_.clear();
            return;
        }
        if (!listenKey_.empty()) {
            const auto self = listeners.find(listenKey_);
            if (self != listeners.end() && self->second == this) {
                listeners.erase(self);
            }
            listenKey_.clear();
        }
    }
    if (!acceptThread_.joinable()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
        for (Connection& connection : connections_) {
            if (connection.socket >= 0) {
                ::shutdown(connection.socket, SHUT_RDWR);
            }
        }
    }
    stopped_.notify_all();
    const char wake = 'x';
    (void)!::write(wakeWrite_.get(), &wake, 1);
    acceptThread_.join();
    reapFinished(true);
    // Shut down before it is closed: a child process that another thread
    // has just started holds a copy of the descriptor until it closes what
    // it inherited, and the socket would listen on until then. Whoever
    // listens here next, the domain manager moving to this module's address
    // at a failover, would find the address in use.
    if (soap_valid_socket(listener_->master)) {
        ::shutdown(listener_->master, SHUT_RDWR);
    }
    releaseContext(listener_);
    listener_ = nullptr;
}

void HttpsServer::reapFinished(bool all)
{
    std::list<Connection> finished;
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            if (all || it->done) {
                finished.splice(finished.end(), connections_, it);
            }
            it = next;
        }
    }
    for (Connection& connection : finished) {
        connection.thread.join();
    }
}

void HttpsServer::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{listener_->master, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) {
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        reapFinished(false);
        {
            std::unique_lock<std::mutex> hold(mutex_);
            if (connections_.size() >= static_cast<std::size_t>(kMaxConnections)) {
                // Leave the connection in the backlog until a thread is free.
                hold.unlock();
                delay(10);
                continue;
            }
        }
        if (fds[0].revents == 0 || !soap_valid_socket(soap_accept(listener_))) {
            continue;
        }
        soap* context = soap_copy(listener_);
        if (context == nullptr) {
            soap_force_closesock(listener_);
            continue;
        }
        const std::lock_guard<std::mutex> hold(mutex_);
        Connection& connection = connections_.emplace_back();
        connection.socket = context->socket;
        listener_->socket = SOAP_INVALID_SOCKET; // the copy owns it now
        connection.thread = std::thread([this, context, &connection] {
            serve(context, connection);
            connection.done = true;
        });
    }
}

void HttpsServer::serve(soap* context, Connection& connection)
{
    if (anyForms()) {
        installFormHeaderParser(context);
    }
    if (soap_ssl_accept(context) == SOAP_OK) {
        soap_set_imode(context, SOAP_XML_STRICT);
        // Served one request after another until the client closes, a request
        // asks to close, or the server stops.
        while (serveOne(context)) {
        }
    }
    {
        // Forgotten before it is closed, so stop() never shuts down a
        // descriptor number that has been handed out again.
        const std::lock_guard<std::mutex> hold(mutex_);
        connection.socket = -1;
    }
    soap_force_closesock(context);
    releaseContext(context);
}

HttpsServer::Service HttpsServer::serviceAt(const char* path)
{
    const std::lock_guard<std::mutex> hold(servicesMutex_);
    for (const Service& service : services_) {
        if (std::strcmp(path, service->path.c_str()) == 0) {
            return service;
        }
        for (const FormRoute& route : service->forms) {
            if (std::strcmp(path, route.path.c_str()) == 0) {
                return service;
            }
        }
    }
    return services_.front();
}

bool HttpsServer::anyForms()
{
    const std::lock_guard<std::mutex> hold(servicesMutex_);
    return std::any_of(services_.begin(), services_.end(),
                       [](const Service& service) { return !service->forms.empty(); });
}

void HttpsServer::delay(int delayMs)
{
    std::unique_lock<std::mutex> hold(mutex_);
    stopped_.wait_for(hold, std::chrono::milliseconds(delayMs), [this] { return stopping_; });
}

} // namespace tavu::sim
