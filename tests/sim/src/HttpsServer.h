// One simulated SOAP service over HTTPS on one address: the TLS listener,
// the accept loop and one thread per connection (bounded), ahead of the
// generated request dispatcher. A second service started on an address and
// port that a server already listens on is served by that server beside its
// own, each on its own path (a rack manager in a domain answers for the
// domain manager too).
//
// The frame refuses on its own what a real peer would refuse before any
// operation runs: another HTTP path (404), another SOAP version (a
// VersionMismatch fault), and, through strict XML reading, unknown or missing
// elements. Everything after that is the dispatcher's.
#pragma once

#include "FaultPlan.h"
#include "Journal.h"
#include "SimState.h"
#include "Simulator.h"
#include "UniqueFd.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct soap;
struct Namespace;

namespace tavu::sim {

// A request to a form route: an HTTP POST whose body the frame hands over
// whole (a multipart form of the domain manager's scripts).
struct FormRequest {
    std::string address; // the address the request came to
    std::string path;
    std::string contentType;
    std::string body;
};

struct FormReply {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string headers;  // further header lines, each "Name: value" and CR LF
    std::string body;
    nlohmann::json event; // journal members ("operation", "outcome", ...)
};

// One route of an address besides its SOAP path: requests to `path` with a
// content type that begins with `contentType` go to `handler`.
struct FormRoute {
    std::string path;
    std::string contentType;
    std::function<FormReply(const FormRequest&)> handler;
};

struct SoapServiceHooks {
    std::string service;                   // "bayward" or "zvm", for the journal and fault plan
    std::string path;                      // the service's HTTP path ("/qvbw", "/zv")
    int soapVersion = 2;                   // 1 or 2: the envelope version requests must use
    const Namespace* namespaces = nullptr; // the binding's namespace table
    // Runs one request whose envelope, header and body start have been read:
    // the generated soap_serve_request of the binding. Returns its result.
    std::function<int(soap*)> serveRequest;
    // The session key of the request's security header, read after the
    // header; nullopt when there is none. For the journal.
    std::function<std::optional<std::string>(soap*)> sessionKey;
    // The simulated peer the operations run on (a BaywardPeer or a
    // DomainPeer); handed to them through ConnectionContext::peer.
    void* peer = nullptr;
    // The address's other routes; a path of neither kind answers 404.
    std::vector<FormRoute> forms;
};

// What the operations of one request tell the frame, through soap::user.
struct ConnectionContext {
    std::string localAddress;                             // the address the request came to
    void* peer = nullptr;                                 // SoapServiceHooks::peer
    nlohmann::json parameters = nlohmann::json::object(); // for the journal
    std::optional<Fault> fault;                           // the fault the operation answered with
    bool drop = false;                                    // close without answering
    std::string formContentType; // a form's content type, kept from the SOAP runtime
};

// The context of the request being served on `context` (never null there).
[[nodiscard]] ConnectionContext& connectionOf(soap* context);

// Answers the request with `fault` (records it for the journal too);
// returns the runtime's fault code for the operation to return.
[[nodiscard]] int answerFault(soap* context, const Fault& fault);

// Most connections served at once; more wait in the listen backlog.
inline constexpr int kMaxConnections = 32;
// A connection idle or stalled this long is closed.
inline constexpr int kConnectionTimeoutSeconds = 30;

class HttpsServer final : public RunningService {
public:
    HttpsServer(Journal& journal, FaultPlan& faults) : journal_(journal), faults_(faults) {}
    ~HttpsServer() override { stop(); }
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Listens on address:port with the key and certificate of the PEM file,
    // or, when a server of this process listens there already (a port other
    // than 0), joins that server with its service. Returns 0, or 1 with
    // `error` set; nothing is left listening then.
    [[nodiscard]] int start(const std::string& address, std::uint16_t port,
                            const std::string& certificatePem, SoapServiceHooks hooks,
                            std::string& error);

    // Stops accepting, cuts the open connections and waits for their threads;
    // the address is free again on return, even while a child process still
    // holds a copy of the listener's descriptor. A service that joined
    // another server leaves it (requests in progress finish).
    void stop() override;

    [[nodiscard]] std::uint16_t port() const { return port_; }

private:
    struct Connection {
        std::thread thread;
        std::atomic<bool> done{false};
        int socket = -1; // guarded by mutex_; -1 once the thread closes it
    };

    using Service = std::shared_ptr<const SoapServiceHooks>;

    void acceptLoop();
    void serve(soap* context, Connection& connection);
    // The service whose path or form route is `path`; else the server's own.
    Service serviceAt(const char* path);
    bool anyForms();
    // Serves one request; false when the connection is to be closed.
    bool serveOne(soap* context);
    bool readEnvelopeStart(soap* context, const SoapServiceHooks& hooks, nlohmann::json& event);
    bool applyPlannedFault(soap* context, const SoapServiceHooks& hooks,
                           const std::string& operation, nlohmann::json& event);
    // Serves a request to a form route; false when it was none.
    bool serveForm(soap* context, const SoapServiceHooks& hooks, nlohmann::json& event);
    void reapFinished(bool all);
    // Waits `delayMs`, or less when the server stops.
    void delay(int delayMs);

    Journal& journal_;
    FaultPlan& faults_;
    std::mutex servicesMutex_;      // guards services_
    std::vector<Service> services_; // the server's own first, then those that joined it
    std::string hostKey_;           // "address port" of the server this one joined, if any
    std::string listenKey_;         // "address port" this one listens on, if any
    std::string address_;
    std::uint16_t port_ = 0;
    soap* listener_ = nullptr;
    UniqueFd wakeRead_;
    UniqueFd wakeWrite_;
    std::thread acceptThread_;
    std::mutex mutex_; // guards connections_ and stopping_
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::list<Connection> connections_;
};

// Lets the runtime of `context` read multipart form posts as plain HTTP.
void installFormHeaderParser(soap* context);

// Called once before any server starts: sets up the TLS library.
void initialiseTls();

} // namespace tavu::sim
