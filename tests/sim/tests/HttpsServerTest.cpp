// The HTTPS frame of the simulated services, against the echo test service:
// TLS, path and SOAP-version checks, strict reading, planned faults, the
// journal, and a prompt stop.
#include "HttpsServer.h"

#include "ControlClient.h"
#include "echo.nsmap"
#include "soapH.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <set>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The echo operation of the test service: "refuse" answers a fault, "drop"
// loses the connection, anything else comes back.
int ns__echo(struct soap* context, char* text, char** answer)
{
    using tavu::sim::connectionOf;
    // A null text is recorded as an empty string, because std::string must not be built from a
    // null pointer. The reply further down still works from the pointer itself.
    const std::string value = text == nullptr ? "" : text;
    // Recorded before any branch, so that the journal holds the text of refused calls too;
    // PlannedFaultsReachTheClient looks for "refuse" there.
    connectionOf(context).parameters["text"] = value;
    if (value == "refuse") {
        return tavu::sim::answerFault(context, {"SOAP-ENV:Sender", "ns:Refused", "as asked"});
    }
    if (value == "drop") {
        // The flag marks the loss as intended, and the error return ends the operation without an
        // answer. The client then sees SOAP_EOF, and the journal says "dropped".
        connectionOf(context).drop = true;
        return SOAP_EOF;
    }
    *answer = soap_strdup(context, text);
    return SOAP_OK;
}

namespace tavu::sim {
namespace {

// The process id keeps test processes that run side by side out of each other's files. Within one
// process a name gives the same path each time, which is why SetUp() removes the old journal.
std::string scratch(const std::string& name)
{
    return ::testing::TempDir() + "/https-" + std::to_string(::getpid()) + "-" + name;
}

// A client of the echo service; owns its context.
class EchoClient {
public:
    explicit EchoClient(bool soap11 = false) : context_(soap_new())
    {
        // As the program's clients: no trust store, which nothing would consult.
        soap_ssl_client_context(context_, SOAP_SSL_NO_AUTHENTICATION | SOAP_SSL_NO_DEFAULT_CA_PATH,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
        // Positive gSOAP timeouts are in seconds. A lost reply thus fails the call after ten
        // seconds instead of hanging the test, while the 3000 ms delay planned below still fits
        // well within them.
        context_->recv_timeout = 10;
        context_->send_timeout = 10;
        if (soap11) {
            static Namespace table[sizeof(namespaces) / sizeof(namespaces[0])];
            std::copy(std::begin(namespaces), std::end(namespaces), std::begin(table));
            table[0].ns = "http://schemas.xmlsoap.org/soap/envelope/";
            table[1].ns = "http://schemas.xmlsoap.org/soap/encoding/";
            soap_set_namespaces(context_, table);
        }
    }
    ~EchoClient()
    {
        // The order matters: first the C++ objects the context manages, then its remaining memory,
        // and the context itself last, since both earlier calls need it.
        soap_destroy(context_);
        soap_end(context_);
        soap_free(context_);
    }
    // A copy would share the raw context pointer, and the second destructor would free it again.
    EchoClient(const EchoClient&) = delete;
    EchoClient& operator=(const EchoClient&) = delete;

    // Returns the gSOAP result: SOAP_OK, SOAP_CLI_FAULT when the service answered a fault,
    // SOAP_EOF when the connection was lost. Without a token the header is left as it is, not
    // cleared, so a header kept from an earlier reply goes out again.
    int call(const std::string& endpoint, const char* text, std::string& answer,
             const char* token = nullptr)
    {
        if (token != nullptr) {
            // Header and token are allocated in the context, so they live until its memory is
            // released and need no cleanup here.
            context_->header = soap_new_SOAP_ENV__Header(context_);
            context_->header->ns__token = soap_strdup(context_, token);
        }
        char* out = nullptr;
        const int result =
            soap_call_ns__echo(context_, endpoint.c_str(), "", const_cast<char*>(text), &out);
        // The reply belongs to the context, hence the copy. When the call fails before a reply is
        // read, `out` is still null and the caller gets an empty string rather than the answer of
        // the call before.
        answer = out == nullptr ? "" : out;
        return result;
    }

    // Of use after a call that ended in a fault. gSOAP hands out the place where the subcode is
    // kept, so both that pointer and the string it leads to may be null; either gives "".
    [[nodiscard]] std::string subcode() const
    {
        const char* const* value = soap_faultsubcode(context_);
        return value != nullptr && *value != nullptr ? *value : "";
    }

    soap* context() { return context_; }

private:
    soap* context_;
};

// One deleter for both OpenSSL handles: the pointer type selects the overload, and unique_ptr does
// not call it for null.
struct SslDeleter {
    void operator()(SSL_CTX* context) const { SSL_CTX_free(context); }
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

// Posts a hand-written body over TLS, with its length and without
// keep-alive; returns the HTTP status (0 when the exchange failed) and the
// body of the answer.
int rawPost(std::uint16_t port, const std::string& path, const std::string& envelope,
            std::string& body)
{
    // No verification is set up, so the self-signed test certificate passes. The session is
    // declared after its context and is therefore released first.
    std::unique_ptr<SSL_CTX, SslDeleter> context(SSL_CTX_new(TLS_client_method()));
    std::unique_ptr<SSL, SslDeleter> ssl(SSL_new(context.get()));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Ten seconds at most for each receive, so a server that stays silent ends the read loop below
    // instead of blocking the test.
    const timeval wait{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    // Each step needs the one before it. If any fails, `received` stays empty and the function
    // ends with status 0.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&where), sizeof(where)) == 0 &&
        SSL_set_fd(ssl.get(), fd) == 1 && SSL_connect(ssl.get()) == 1) {
        // The length counts the bytes of the body alone. "Connection: close" has the server end
        // the connection after its answer, and that end is what stops the read loop.
        const std::string request = "POST " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: application/soap+xml; charset=utf-8\r\n"
                                    "Content-Length: " +
                                    std::to_string(envelope.size()) +
                                    "\r\nConnection: close\r\n\r\n" + envelope;
        SSL_write(ssl.get(), request.data(), static_cast<int>(request.size()));
        char chunk[4096];
        int n = 0;
        // A closed connection, an error and a timeout all end the loop alike; whether a whole
        // header arrived is checked afterwards.
        while ((n = SSL_read(ssl.get(), chunk, sizeof(chunk))) > 0) {
            received.append(chunk, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    const std::size_t blank = received.find("\r\n\r\n");
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    if (received.rfind("HTTP/1.1 ", 0) != 0 || blank == std::string::npos) {
        return 0;
    }
    // Skips the four characters of the blank line; `body` is left untouched on the paths that
    // return 0.
    body = received.substr(blank + 4);
    // The prefix "HTTP/1.1 " is nine characters long, so atoi starts at the status and stops at
    // the space behind it: "HTTP/1.1 404 Not Found" gives 404.
    return std::atoi(received.c_str() + 9);
}

// The sockets that process `process` ("self" or a pid) has open, as /proc
// names them ("socket:[inode]").
std::set<std::string> socketsOf(const std::string& process)
{
    std::set<std::string> sockets;
    // Takes errors without throwing: a process whose directory cannot be opened gives an empty
    // set, and a link that cannot be read gives an empty target, which the prefix test skips.
    std::error_code failed;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + process + "/fd", failed)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), failed).string();
        // The inode in the name identifies the socket itself, not the descriptor, so names from a
        // parent and its child can be compared.
        if (target.starts_with("socket:")) {
            sockets.insert(target);
        }
    }
    return sockets;
}

// Each test gets its own journal file, fault plan and running server; only the certificate is
// shared by the suite, as making one runs an outside program.
class HttpsServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // TLS writes to a peer that has closed raise SIGPIPE; the simulator
        // ignores it too.
        std::signal(SIGPIPE, SIG_IGN);
        // The server takes key and certificate from a single file, so the two that openssl writes
        // are joined here.
        pem = scratch("server.pem");
        const std::string key = scratch("key.pem");
        const std::string cert = scratch("cert.pem");
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
            key + " -out " + cert + " -days 1 -subj /CN=tavu-sim 2>/dev/null && cat " + key + " " +
            cert + " >" + pem;
        // The commands are chained with &&, so 0 means that both openssl and cat succeeded.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void SetUp() override
    {
        journalPath = scratch("journal.jsonl");
        // Lines left by the previous test would upset the counts and indexes the tests rely on.
        // There may be no such file, so the result is ignored.
        std::remove(journalPath.c_str());
        ASSERT_EQ(journal.open(journalPath), 0);
        std::string error;
        // Port 0 lets the system pick a free port. The endpoint can therefore be built only after
        // the start, from the port the server reports.
        ASSERT_EQ(server.start("127.0.0.1", 0, pem, echoHooks(), error), 0) << error;
        endpoint = "https://127.0.0.1:" + std::to_string(server.port()) + "/echo";
    }

    // The echo service as the server serves it.
    static SoapServiceHooks echoHooks()
    {
        SoapServiceHooks hooks;
        hooks.service = "bayward";
        hooks.path = "/echo";
        hooks.soapVersion = 2;
        hooks.namespaces = namespaces;
        hooks.serveRequest = [](soap* context) { return soap_serve_request(context); };
        // The header must be tested before its token, as a request may come without either. No
        // token gives no key, which differs from an empty one.
        hooks.sessionKey = [](soap* context) -> std::optional<std::string> {
            if (context->header == nullptr || context->header->ns__token == nullptr) {
                return std::nullopt;
            }
            return std::string(context->header->ns__token);
        };
        return hooks;
    }

    std::vector<nlohmann::json> events() { return readJournal(journalPath); }

    static inline std::string pem;
    std::string journalPath;
    Journal journal;
    FaultPlan faults;
    // Declared after the journal and the fault plan it is built on, so it is constructed after
    // them and destroyed before them.
    HttpsServer server{journal, faults};
    std::string endpoint;
};

TEST_F(HttpsServerTest, AnswersOverTlsAndJournalsTheRequest)
{
    EchoClient client;
    std::string answer;
    ASSERT_EQ(client.call(endpoint, "hello", answer, "key-1"), SOAP_OK);
    EXPECT_EQ(answer, "hello");
    ASSERT_EQ(client.call(endpoint, "again", answer), SOAP_OK);
    // The journal is read after the stop, when no request is being served any more; the other
    // tests keep to the same order.
    server.stop();
    const auto journalled = events();
    ASSERT_EQ(journalled.size(), 2u);
    EXPECT_EQ(journalled[0]["operation"], "echo");
    EXPECT_EQ(journalled[0]["parameters"]["text"], "hello");
    EXPECT_EQ(journalled[0]["sessionKey"], "key-1");
    EXPECT_EQ(journalled[0]["outcome"], "ok");
    EXPECT_EQ(journalled[0]["address"], "127.0.0.1");
    // A gSOAP peer sends the request's header back with the reply, and a
    // gSOAP client keeps the reply's header for its next call: the client
    // relies on that, so the frame must not lose it.
    EXPECT_EQ(journalled[1]["sessionKey"], "key-1");
}

// A request answered late is journalled after one that arrived later on
// another connection; its sequence number still tells which came first.
TEST_F(HttpsServerTest, SequenceNumbersFollowArrival)
{
    // Good for one request, as the final 1 says: the first echo to arrive is held for 3000 ms, and
    // the next one passes freely.
    faults.add({FaultKind::Delay, "bayward", "echo", "", "", "", "", 3000, 1});
    std::thread slow([this] {
        EchoClient client;
        std::string answer;
        EXPECT_EQ(client.call(endpoint, "first", answer), SOAP_OK);
    });
    // The count falls to 0 once the first request has taken the delay, which proves that it
    // arrived. Without this wait the second call could overtake it, get the delay and be number 1.
    while (faults.pending() != 0) {
        std::this_thread::yield();
    }
    EchoClient client;
    std::string answer;
    ASSERT_EQ(client.call(endpoint, "second", answer), SOAP_OK);
    // Joined before the stop, because a stop does not wait for a delayed reply and the first call
    // is expected to succeed.
    slow.join();
    server.stop();

    // Parses the file line by line, since the order of writing is the point here: "second" with
    // number 2 stands above "first" with number 1.
    std::vector<nlohmann::json> lines;
    std::ifstream file(journalPath);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["parameters"]["text"], "second");
    EXPECT_EQ(lines[0]["seq"], 2);
    EXPECT_EQ(lines[1]["parameters"]["text"], "first");
    EXPECT_EQ(lines[1]["seq"], 1);
}

TEST_F(HttpsServerTest, RefusesWhatARealPeerRefuses)
{
    // An empty `answerHolds` matches any body, as find("") gives 0. A null `journalReason` leaves
    // the reason unchecked.
    struct Case {
        const char* name;
        std::string path;
        std::string envelope;
        int status;
        const char* answerHolds;
        const char* journalReason;
    };
    // The start of a SOAP 1.2 envelope, shared by the rows whose fault lies further in; the SOAP
    // 1.1 row has to spell out its own.
    const std::string open = "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://"
                             "www.w3.org/2003/05/soap-envelope\" xmlns:ns=\"urn:tavu-sim-echo\">";
    const Case cases[] = {
        {"another path", "/other", open + "<env:Body/></env:Envelope>", 404, "",
         "no service at /other"},
        {"SOAP 1.1 envelope", "/echo",
         "<?xml version=\"1.0\"?><env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/"
         "envelope/\" xmlns:ns=\"urn:tavu-sim-echo\"><env:Body><ns:echo><ns:text>x</ns:text>"
         "</ns:echo></env:Body></env:Envelope>",
         500, "VersionMismatch", "SOAP version 1"},
        {"unknown operation", "/echo",
         open + "<env:Body><ns:shout><ns:text>x</ns:text></ns:shout></env:Body></env:Envelope>",
         400, "Fault", nullptr},
        {"unknown element", "/echo",
         open + "<env:Body><ns:echo><ns:text>x</ns:text><ns:volume>11</ns:volume></ns:echo>"
                "</env:Body></env:Envelope>",
         400, "Fault", nullptr},
        {"not XML", "/echo", "hello", 400, "Fault", "malformed envelope"},
    };
    // The requests go out one after another, each on its own connection, so entry i of the journal
    // belongs to case i.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string body;
        EXPECT_EQ(rawPost(server.port(), c.path, c.envelope, body), c.status) << body;
        EXPECT_NE(body.find(c.answerHolds), std::string::npos) << body;
    }
    server.stop();
    const auto journalled = events();
    // Has to be an ASSERT: the loop below uses the journal index on `cases`, and extra entries
    // would run past its end.
    ASSERT_EQ(journalled.size(), std::size(cases));
    for (std::size_t i = 0; i < journalled.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(journalled[i]["outcome"], "refused");
        if (cases[i].journalReason != nullptr) {
            EXPECT_EQ(journalled[i]["reason"], cases[i].journalReason);
        }
    }
}

TEST_F(HttpsServerTest, PlannedFaultsReachTheClient)
{
    // "one" matches both this fault and the drop planned for any operation, and takes the one
    // added first. "two" then gets the drop and "three" the delay. With the plan used up, "refuse"
    // and "drop" get their outcome from ns__echo() itself.
    faults.add({FaultKind::Fault, "bayward", "echo", "", "SOAP-ENV:Sender", "ns:Expired", "expired",
                0, 1});
    faults.add({FaultKind::Drop, "bayward", "*", "", "", "", "", 0, 1});
    faults.add({FaultKind::Delay, "bayward", "echo", "127.0.0.1", "", "", "", 300, 1});
    EchoClient client;
    std::string answer;
    EXPECT_EQ(client.call(endpoint, "one", answer), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "ns:Expired");
    EXPECT_EQ(client.call(endpoint, "two", answer), SOAP_EOF);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(client.call(endpoint, "three", answer), SOAP_OK);
    // Only a lower bound, since a busy machine may take longer than the planned 300 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(client.call(endpoint, "refuse", answer), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "ns:Refused");
    EXPECT_EQ(client.call(endpoint, "drop", answer), SOAP_EOF);
    server.stop();

    const auto journalled = events();
    ASSERT_EQ(journalled.size(), 5u);
    EXPECT_EQ(journalled[0]["outcome"], "fault");
    EXPECT_EQ(journalled[0]["planned"], true);
    EXPECT_EQ(journalled[0]["fault"]["subcode"], "ns:Expired");
    EXPECT_EQ(journalled[1]["outcome"], "dropped");
    EXPECT_EQ(journalled[2]["delayedMs"], 300);
    EXPECT_EQ(journalled[2]["outcome"], "ok");
    EXPECT_EQ(journalled[3]["outcome"], "fault");
    EXPECT_EQ(journalled[3]["fault"]["reason"], "as asked");
    EXPECT_EQ(journalled[3]["parameters"]["text"], "refuse");
    EXPECT_EQ(journalled[4]["outcome"], "dropped");
}

// A service started where a server listens already is served by that
// server on its own path, and leaves it again; the server's own service
// goes on.
TEST_F(HttpsServerTest, SecondServiceJoinsTheServerOnItsOwnPath)
{
    // Leaves `sessionKey` unset, unlike echoHooks(): this service is served without one.
    SoapServiceHooks hooks;
    hooks.service = "zvm";
    hooks.path = "/echo2";
    hooks.soapVersion = 2;
    hooks.namespaces = namespaces;
    hooks.serveRequest = [](soap* context) { return soap_serve_request(context); };
    HttpsServer joined{journal, faults};
    std::string error;
    ASSERT_EQ(joined.start("127.0.0.1", server.port(), pem, hooks, error), 0) << error;
    EXPECT_EQ(joined.port(), server.port());
    // A path the server serves already is refused.
    HttpsServer twice{journal, faults};
    // Only the name changes; the path is still "/echo2", so it is the path that the refusal and
    // its message are about.
    hooks.service = "again";
    EXPECT_EQ(twice.start("127.0.0.1", server.port(), pem, hooks, error), 1);
    EXPECT_NE(error.find("/echo2"), std::string::npos) << error;

    const std::string second = "https://127.0.0.1:" + std::to_string(server.port()) + "/echo2";
    // Planned for "zvm" only, so it takes effect just if the server treats the call as the joined
    // service's and not its own.
    faults.add(
        {FaultKind::Fault, "zvm", "echo", "", "SOAP-ENV:Sender", "ns:Planned", "planned", 0, 1});
    EchoClient client;
    std::string answer;
    EXPECT_EQ(client.call(second, "to the joined service", answer), SOAP_CLI_FAULT);
    EXPECT_EQ(client.subcode(), "ns:Planned");
    ASSERT_EQ(client.call(second, "to the joined service", answer), SOAP_OK);
    EXPECT_EQ(answer, "to the joined service");
    ASSERT_EQ(client.call(endpoint, "to the own service", answer), SOAP_OK);
    EXPECT_EQ(answer, "to the own service");
    joined.stop();
    std::string body;
    // The body does not matter, because a path without a service is refused with 404 whatever was
    // sent.
    EXPECT_EQ(rawPost(server.port(), "/echo2", "<x/>", body), 404);
    ASSERT_EQ(client.call(endpoint, "still here", answer), SOAP_OK);
    server.stop();

    const auto journalled = events();
    ASSERT_EQ(journalled.size(), 5u);
    // The fourth entry is the 404: once the joined service has left, a request to its path is
    // journalled under the server's own service.
    const char* services[] = {"zvm", "zvm", "bayward", "bayward", "bayward"};
    const char* outcomes[] = {"fault", "ok", "ok", "refused", "ok"};
    for (std::size_t i = 0; i < journalled.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(journalled[i]["service"], services[i]);
        EXPECT_EQ(journalled[i]["outcome"], outcomes[i]);
    }
}

// A child process that another thread starts holds a copy of every
// descriptor until it closes them itself (the SOAP runtime's listeners are
// not close-on-exec). A server stopped meanwhile must listen no more all the
// same: at a failover the domain manager listens on the new primary's
// address right after that module's own service stopped there.
TEST_F(HttpsServerTest, StoppedServerFreesItsPortThoughAChildHoldsItsListener)
{
    // Holds the child until the test is done: its read returns only when no write end is open. The
    // child therefore closes its own copy first, or it would wait for itself.
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Raw system calls only, as the parent has threads: waits until the
        // parent closes its end of the gate.
        ::syscall(SYS_close, gate[1]);
        char byte = 0;
        ::syscall(SYS_read, gate[0], &byte, 1);
        ::syscall(SYS_exit_group, 0);
    }
    ASSERT_GT(child, 0);
    ::close(gate[0]);
    // Noted before the stop, because the next server must bind exactly this port.
    const std::uint16_t port = server.port();
    server.stop();
    // Takes from the child's sockets those the parent still has open. What remains was inherited
    // and has since been closed by the parent, such as the stopped server's listener.
    std::set<std::string> held = socketsOf(std::to_string(child));
    for (const std::string& open : socketsOf("self")) {
        held.erase(open);
    }
    HttpsServer next{journal, faults};
    std::string error;
    // The result is kept and asserted later: a failed ASSERT here would leave the test with the
    // child still waiting and not reaped.
    const int started = next.start("127.0.0.1", port, pem, echoHooks(), error);
    EchoClient client;
    std::string answer;
    // The port is the same, so the old endpoint still fits. Without a server there is nothing to
    // call, and -1 stands for that.
    const int called = started == 0 ? client.call(endpoint, "to the next server", answer) : -1;
    ::close(gate[1]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A wait status of 0 means that the child exited by itself with code 0 and was not killed by a
    // signal.
    EXPECT_EQ(status, 0);
    // The child held the stopped server's listener all along.
    EXPECT_FALSE(held.empty());
    ASSERT_EQ(started, 0) << error;
    ASSERT_EQ(called, SOAP_OK);
    EXPECT_EQ(answer, "to the next server");
}

TEST_F(HttpsServerTest, ServesMoreClientsThanThreadsAndStopsPromptly)
{
    // Eight more clients than the server's connection limit, so some have to wait their turn and
    // must still be answered.
    constexpr int kClients = kMaxConnections + 8;
    std::vector<std::thread> clients;
    std::atomic<int> answered{0};
    for (int i = 0; i < kClients; ++i) {
        // The number is captured by value, as the loop goes on changing `i`. The counter is shared
        // by reference, so it is atomic and the threads are joined before it is read.
        clients.emplace_back([this, &answered, i] {
            EchoClient client;
            std::string answer;
            const std::string text = "client " + std::to_string(i);
            // Each client sends a text of its own and counts only if that very text returns, so
            // replies that went to the wrong client show up.
            if (client.call(endpoint, text.c_str(), answer) == SOAP_OK && answer == text) {
                ++answered;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    EXPECT_EQ(answered, kClients);

    // A reply held back for ten minutes does not hold up the stop.
    faults.add({FaultKind::Delay, "bayward", "echo", "", "", "", "", kMaxPlannedDelayMs, 1});
    std::thread waiting([this] {
        EchoClient client;
        std::string answer;
        (void)client.call(endpoint, "slow", answer);
    });
    // Makes sure that the request has arrived and is being held; a stop before that would prove
    // nothing about held replies.
    while (faults.pending() != 0) {
        std::this_thread::yield();
    }
    const auto start = std::chrono::steady_clock::now();
    server.stop();
    waiting.join();
    // Covers the stop and the client's return. The limit lies below the client's own ten-second
    // timeout, so a client that merely gave up waiting would not pass.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
} // namespace tavu::sim
