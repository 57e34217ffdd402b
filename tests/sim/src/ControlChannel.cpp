/*
 * Lets a test steer the simulator over a local socket with one JSON object per line, each answered
 * by one line of JSON. serve() collects bytes, cuts them at newlines and passes each parsed
 * request to handle(), which picks a handler by the command text. The handlers read or change the
 * shared state and the planned faults, and report through success() or failure(), so an answer
 * they build carries an ok member. A connection stays open for many requests until the client
 * leaves, falls idle, sends too much or the listener is woken.
 */
#include "ControlChannel.h"
#include "FerloControl.h"

#include "JsonFields.h"

#include <cerrno>
#include <functional>
#include <map>
#include <poll.h>
#include <sys/socket.h>

namespace tavu::sim {
namespace {

// A request line longer than this is refused: no command needs more, and it
// bounds what a broken client can make the simulator hold.
constexpr std::size_t kMaxRequestBytes = 1 << 20;
// A connection that sends nothing for this long is closed, so a stuck client
// cannot block the channel.
constexpr int kIdleTimeoutMs = 5000;

nlohmann::json failure(const std::string& error)
{
    return nlohmann::json{{"ok", false}, {"error", error}};
}

// The extra members must form an object, or be null, because ok is added to them by key.
nlohmann::json success(nlohmann::json extra = nlohmann::json::object())
{
    extra["ok"] = true;
    return extra;
}

// A pointer text as RFC 6901 writes it: empty, or "/" tokens with "~"
// escaped as "~0" and "~1".
bool validPointer(const std::string& pointer)
{
    // The empty pointer is valid and names the whole document.
    if (!pointer.empty() && pointer.front() != '/') {
        return false;
    }
    for (std::size_t i = 0; i < pointer.size(); ++i) {
        // Looks one character ahead, with the length tested first. /a~1b passes, while /a~2b and a
        // text ending in ~ are refused.
        if (pointer[i] == '~' &&
            (i + 1 >= pointer.size() || (pointer[i + 1] != '0' && pointer[i + 1] != '1'))) {
            return false;
        }
    }
    return true;
}

} // namespace

nlohmann::json ControlChannel::handle(const nlohmann::json& request)
{
    if (!request.is_object() || !request.contains("command") || !request["command"].is_string()) {
        return failure("a request is an object with a \"command\" string");
    }
    const std::string command = request["command"].get<std::string>();
    using Handler = std::function<nlohmann::json(const nlohmann::json&)>;
    // Builds the handler for one kind of fault. The kind is captured by value because the handler
    // runs after planned() has returned.
    const auto planned = [this](FaultKind kind) {
        return [this, kind](const nlohmann::json& r) {
            PlannedFault fault;
            std::string error;
            if (plannedFaultFromJson(r, kind, fault, error) != 0) {
                return failure(error);
            }
            faults_.add(std::move(fault));
            return success();
        };
    };
    const std::map<std::string, Handler> handlers{
        {"ping", [](const nlohmann::json&) { return success(); }},
        {"state",
         [this](const nlohmann::json&) {
             return success({{"state", state_.snapshot()}});
         }},
        {"sessions",
         [this](const nlohmann::json&) {
             return success({{"sessions", state_.sessions()}});
         }},
        {"expireSessions",
         [this](const nlohmann::json& r) {
             std::string error;
             std::string service;
             std::string key;
             // Starts at -1, outside the range of 0 to 3 given to the reader below.
             int enclosure = -1;
             ObjectReader reader(r, "", error);
             reader.text("command", service);
             reader.oneOf("service", service, {"bayward", "zvm"}, true);
             reader.integer("enclosure", enclosure, 0, 3);
             reader.text("key", key);
             if (!reader.noUnknownMembers()) {
                 return failure(error);
             }
             // A negative count means that the enclosure does not exist; zero is a success that
             // expired nothing.
             const int expired = state_.expireSessions(service, enclosure, key);
             return expired < 0 ? failure("no such enclosure") : success({{"expired", expired}});
         }},
        {"fault", planned(FaultKind::Fault)},
        {"drop", planned(FaultKind::Drop)},
        {"delay", planned(FaultKind::Delay)},
        {"ferlo", [this](const nlohmann::json& r) { return ferloControl(state_, r); }},
        {"clearFaults",
         [this](const nlohmann::json&) {
             faults_.clear();
             return success();
         }},
        {"set",
         [this](const nlohmann::json& r) {
             // Only the presence of value is tested, so an explicit null is accepted and passed
             // on. The type of pointer is checked before get(), which would throw on anything but
             // a string.
             if (!r.contains("pointer") || !r["pointer"].is_string() || !r.contains("value") ||
                 !validPointer(r["pointer"].get<std::string>())) {
                 return failure("set needs a JSON pointer text \"pointer\" and a \"value\"");
             }
             std::string error;
             if (state_.set(r["pointer"].get<std::string>(), r["value"], error) != 0) {
                 return failure(error);
             }
             return success();
         }},
    };
    const auto found = handlers.find(command);
    // more_ is asked only about commands missing from the table, so it can add commands but not
    // replace one. An empty answer from it leads to the unknown command failure below.
    if (found == handlers.end() && more_) {
        if (std::optional<nlohmann::json> answer = more_(command, request)) {
            return *answer;
        }
    }
    if (found == handlers.end()) {
        return failure("unknown command \"" + command + "\"");
    }
    return found->second(request);
}

int ControlChannel::start(const std::string& path)
{
    // One connection at a time: a test steers the simulator from one client.
    return listener_.start(path, 16, [this](UniqueFd connection) { serve(connection.get()); });
}

void ControlChannel::stop()
{
    listener_.stop();
}

void ControlChannel::serve(int fd)
{
    std::string buffer;
    char chunk[4096];
    for (;;) {
        // Watches the listener's wake descriptor along with the client, so that a wake-up ends the
        // wait at once and not after the idle timeout.
        pollfd fds[2] = {{fd, POLLIN, 0}, {listener_.wakeFd(), POLLIN, 0}};
        const int ready = ::poll(fds, 2, kIdleTimeoutMs);
        // A signal interrupted the wait; polling again starts the full timeout anew.
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the idle timeout and a negative value an error. A wake-up closes the connection
        // even when client data is waiting.
        if (ready <= 0 || fds[1].revents != 0) {
            return;
        }
        const ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
        if (n <= 0) {
            return;
        }
        buffer.append(chunk, static_cast<std::size_t>(n));
        std::size_t newline;
        // One read may bring several lines or part of one. After {"command":"ping"}, a newline and
        // {"comm, the ping is answered and the last six characters wait in buffer for the rest.
        while ((newline = buffer.find('\n')) != std::string::npos) {
            // With exceptions turned off, bad JSON gives a discarded value, so the client gets a
            // failure and the connection stays open.
            const nlohmann::json request =
                nlohmann::json::parse(buffer.substr(0, newline), nullptr, false);
            buffer.erase(0, newline + 1);
            const nlohmann::json answer =
                request.is_discarded() ? failure("the request is not valid JSON") : handle(request);
            // The indent of -1 keeps the answer on one line, as the framing needs, and replace
            // turns invalid UTF-8 into a substitute character where dump() would otherwise throw.
            if (!sendAll(fd,
                          answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                              "\n")) {
                return;
            }
        }
        // Complete lines are already gone from buffer, so this measures only the unfinished one.
        // The connection ends because the start of the next request can no longer be found.
        if (buffer.size() > kMaxRequestBytes) {
            (void)sendAll(fd, failure("request too long").dump() + "\n");
            return;
        }
    }
}

} // namespace tavu::sim
