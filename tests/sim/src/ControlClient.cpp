/*
 * Sends one-line JSON requests to the simulator over its Unix socket, and reads its journal file
 * back in event order. settledJournal ties the two together: it first sends the barrier request,
 * then reads the journal, so the events of earlier calls are in the file before it is opened.
 */
#include "ControlClient.h"

#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace tavu::sim {
namespace {

// Longer than the simulator's own bound on a barrier (20 s), so that its
// answer says what it waited for.
constexpr int kBarrierAnswerMs = 30000;

} // namespace

// Opens a new connection for each request. The wait applies to each poll and starts again after
// every chunk or interrupted call, so it bounds silence, not the whole exchange.
int controlRequest(const std::string& path, const nlohmann::json& request, nlohmann::json& answer,
                   int timeoutMs)
{
    sockaddr_un address{};
    // The copy below includes the terminating NUL, so the path must be strictly shorter than
    // sun_path.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return ENAMETOOLONG;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid() ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return errno;
    }
    const std::string line = request.dump() + "\n";
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the test process.
    if (::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(line.size())) {
        return errno != 0 ? errno : EIO;
    }
    std::string received;
    char chunk[4096];
    // A stream socket may deliver the answer in pieces, so chunks are gathered until the newline
    // that ends it.
    while (received.find('\n') == std::string::npos) {
        pollfd ready{fd.get(), POLLIN, 0};
        const int polled = ::poll(&ready, 1, timeoutMs);
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return polled == 0 ? ETIMEDOUT : errno;
        }
        const ssize_t n = ::recv(fd.get(), chunk, sizeof(chunk), 0);
        if (n <= 0) {
            // Zero bytes means that the peer closed before finishing its line.
            return n == 0 ? ECONNRESET : errno;
        }
        received.append(chunk, static_cast<std::size_t>(n));
    }
    // With exceptions off, bad JSON comes back as a discarded value, which becomes EPROTO.
    answer = nlohmann::json::parse(received.substr(0, received.find('\n')), nullptr, false);
    return answer.is_discarded() ? EPROTO : 0;
}

// A file that cannot be opened gives an empty list.
std::vector<nlohmann::json> readJournal(const std::string& path)
{
    std::vector<nlohmann::json> events;
    std::ifstream file(path);
    // A last line without its newline is still being written (the
    // simulator's stream writes a long line in pieces): it is read next time.
    for (std::string line; std::getline(file, line) && !file.eof();) {
        events.push_back(nlohmann::json::parse(line));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const nlohmann::json& a, const nlohmann::json& b) {
                         return a["seq"].get<long long>() < b["seq"].get<long long>();
                     });
    return events;
}

std::vector<nlohmann::json> settledJournal(std::string& failure)
{
    // getenv returns null for an unset variable, from which a std::string must not be built.
    const auto environment = [](const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::string() : std::string(value);
    };
    failure.clear();
    nlohmann::json answer;
    if (const int failed = controlRequest(environment("TAVU_SIM_CONTROL"), {{"command", "barrier"}},
                                          answer, kBarrierAnswerMs);
        failed != 0) {
        failure = std::string("the simulator's barrier: ") + std::strerror(failed);
    } else if (answer.value("ok", false) != true) {
        failure = "the simulator's barrier: " + answer.value("error", answer.dump());
    }
    return readJournal(environment("TAVU_SIM_JOURNAL"));
}

} // namespace tavu::sim
