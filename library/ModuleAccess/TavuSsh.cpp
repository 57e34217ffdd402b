#include "ModuleAccess/TavuSsh.h"

#include "ModuleAccess/SshMethods.h"
#include "ModuleAccess/SshSocket.h"
#include "TavuInit.h"
#include "Platform/WorkerThread.h"
#include "TavuLog.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

using tavu::platform::Clock;
namespace limits = tavu::moduleaccess;

namespace {

// SSH_DISCONNECT_BY_APPLICATION
constexpr int disconnectByApplication = 11;

// The calling thread's ThreadDeadline (max() without one).
thread_local Clock::TimePoint threadDeadline = Clock::TimePoint::max();

} // namespace

TavuSsh::ThreadDeadline::ThreadDeadline(Clock::TimePoint deadline) : previous_(threadDeadline)
{
    threadDeadline = std::min(previous_, deadline);
}

TavuSsh::ThreadDeadline::~ThreadDeadline() { threadDeadline = previous_; }

Clock::TimePoint TavuSsh::ThreadDeadline::current() { return threadDeadline; }

TavuSsh::~TavuSsh() { closeSession(); }

int TavuSsh::lastErrno() const
{
    return session_ == nullptr ? 0 : libssh2_session_last_errno(session_);
}

std::string TavuSsh::lastErrorText() const
{
    if (session_ == nullptr) {
        return {};
    }
    char* message = nullptr;
    int length = 0;
    libssh2_session_last_error(session_, &message, &length, 0);
    return message == nullptr ? std::string() : std::string(message, static_cast<std::size_t>(length));
}

// A thread asked to stop has no time left either: its calls end at once.
bool TavuSsh::pastDeadline() const
{
    return tavu::platform::currentThreadStopRequested() ||
           tavu::platform::clock().now() >= callDeadline_;
}

TavuSsh::CallTimeLimit::CallTimeLimit(TavuSsh& ssh, Clock::Duration limit)
    : ssh_(ssh), previous_(ssh.callDeadline_)
{
    // Every such limit bounds the module's answer, which no test scale shortens.
    ssh.callDeadline_ =
        std::min(previous_, tavu::platform::clock().now() + tavu::platform::peerLimit(limit));
}

TavuSsh::CallTimeLimit::~CallTimeLimit() { ssh_.callDeadline_ = previous_; }

bool TavuSsh::waitSocket()
{
    if (session_ == nullptr || socket_ < 0) {
        return false;
    }
    const int directions = libssh2_session_block_directions(session_);
    Clock::Duration limit = tavu::platform::peerLimit(peerTimeout(PeerTimeout::SshSocketWait));
    if (callDeadline_ != Clock::TimePoint::max()) {
        limit = std::min(limit, callDeadline_ - tavu::platform::clock().now());
    }
    return limits::waitSocketReady(socket_, (directions & LIBSSH2_SESSION_BLOCK_INBOUND) != 0,
                            (directions & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0, limit);
}

void TavuSsh::limitTo(Clock::TimePoint deadline)
{
    callDeadline_ = std::min(callDeadline_, deadline);
}

tavu::platform::CriticalSection& TavuSsh::sshLockRef() { return sshLock; }

void TavuSsh::logNothingToWrite() { TAVU_LOG("Nothing to write on the stream"); }

void TavuSsh::logWriteStalled(const char* label) const
{
    TAVU_LOG("ERROR: %s write made no progress for %d s or %d tries; giving up", label,
             peerTimeoutSeconds(PeerTimeout::SshWriteStall), limits::writeStallTries);
}

void TavuSsh::logWriteFailure(const char* label, int rc) const
{
    TAVU_LOG("ERROR: %s write failed. errno = %d, %s", label, rc, lastErrorText().c_str());
}

void TavuSsh::WriteStall::progress()
{
    tries_ = 0;
    since_ = tavu::platform::clock().now();
}

bool TavuSsh::WriteStall::wait(TavuSsh& ssh)
{
    ++tries_;
    if (tavu::platform::currentThreadStopRequested() || tries_ >= limits::writeStallTries ||
        tavu::platform::clock().now() - since_ >=
            tavu::platform::peerLimit(peerTimeout(PeerTimeout::SshWriteStall))) {
        return false;
    }
    // Waiting for the socket is what lets the write go on; a fixed pause on
    // top of a ready socket would only slow every transfer down.
    if (!ssh.waitSocket()) {
        tavu::platform::clock().sleepFor(limits::writeRetryPause);
    }
    return true;
}

int TavuSsh::createSession(const std::string& address, const std::string& user,
                           const SecureBuffer& password)
{
    int result = 1;
    if (password.data() == nullptr || user.empty()) {
        TAVU_LOG("Invalid login credentials");
    } else if (address.empty()) {
        TAVU_LOG("Invalid IP Address");
    } else {
        result = startSession(address);
        if (result == 0) {
            const int rc = retryCall(limits::sshCallTries, [&] {
                return libssh2_userauth_password_ex(
                    session_, user.c_str(), static_cast<unsigned>(user.size()), password.c_str(),
                    static_cast<unsigned>(std::strlen(password.c_str())), nullptr);
            });
            if (rc != 0) {
                TAVU_LOG("Failed to Login");
                TAVU_LOG("SSH login to %s as %s refused: %d %s", address.c_str(), user.c_str(), rc,
                         lastErrorText().c_str());
                result = 55;
            } else {
                TAVU_LOG("Successfully established session to %s", address.c_str());
                host_ = address;
                return 0;
            }
        }
    }
    closeSession();
    return result;
}

// Connection, library set-up and handshake: 0 or the result code.
int TavuSsh::startSession(const std::string& address)
{
    // A second createSession on the same object starts over.
    closeSession();
    Clock::Duration connectLimit = tavu::platform::peerLimit(peerTimeout(PeerTimeout::SshConnect));
    if (callDeadline_ != Clock::TimePoint::max()) {
        connectLimit = std::min(connectLimit, callDeadline_ - tavu::platform::clock().now());
    }
    socket_ = limits::connectSocket(address, limits::sshPort, connectLimit);
    if (socket_ < 0) {
        TAVU_LOG("createsocket failed");
        return 33;
    }
    {
        const std::lock_guard lock(sshLock);
        if (libssh2_init(0) != 0) {
            TAVU_LOG("Failed to initialize libssh2");
            return 52;
        }
    }
    session_ = libssh2_session_init_ex(nullptr, nullptr, nullptr, nullptr);
    if (session_ == nullptr) {
        TAVU_LOG("Failed to initialize libssh2 session");
        return 52;
    }
    libssh2_session_set_blocking(session_, 0);
    (void)tavu::moduleaccess::applyModuleMethodPreferences(session_);
    if (handshake() != 0) {
        return 54;
    }
    TAVU_LOG("Connection established to %s", address.c_str());
    logHostKey(address);
    return 0;
}

// The start-up attempts, all within the handshake's time limit. sshLock is
// held for each call into the library's handshake only, never while waiting
// for the module's socket nor in the pause between attempts: a module that
// stalls its handshake must not hold back every other module's session start
// for as long as its tries last.
int TavuSsh::handshake()
{
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshHandshake));
    int rc = -1;
    for (int attempt = 1; attempt <= limits::startupAttempts; ++attempt) {
        rc = retryCall(limits::sshCallTries, [this] {
            const std::lock_guard lock(sshLock);
            return libssh2_session_handshake(session_, socket_);
        });
        if (rc == 0) {
            break;
        }
        TAVU_LOG("Failed to create session in iteration %d", attempt);
        TAVU_LOG("SSH start-up error %d: %s", rc, lastErrorText().c_str());
        if (pastDeadline()) {
            TAVU_LOG("SSH start-up did not complete within %d s",
                     peerTimeoutSeconds(PeerTimeout::SshHandshake));
            break;
        }
        tavu::platform::clock().sleepFor(limits::startupPause);
    }
    if (rc != 0) {
        TAVU_LOG("Failed to create session");
    }
    return rc;
}

// The module's host key is not known in advance and so not checked, but its
// fingerprint is recorded so that a changed or impostor key can be traced.
void TavuSsh::logHostKey(const std::string& address)
{
    const char* hash = libssh2_hostkey_hash(session_, LIBSSH2_HOSTKEY_HASH_SHA256);
    if (hash == nullptr) {
        TAVU_LOG("Host key fingerprint of %s not available", address.c_str());
        return;
    }
    std::array<unsigned char, 64> encoded{};
    const int length =
        EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(hash), 32);
    std::string text(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
    while (!text.empty() && text.back() == '=') {
        text.pop_back();
    }
    std::size_t keyLength = 0;
    int keyType = LIBSSH2_HOSTKEY_TYPE_UNKNOWN;
    (void)libssh2_session_hostkey(session_, &keyLength, &keyType);
    const char* method = libssh2_session_methods(session_, LIBSSH2_METHOD_HOSTKEY);
    TAVU_LOG("Host key of %s (%s): SHA256:%s", address.c_str(),
             method == nullptr ? "unknown" : method, text.c_str());
}

int TavuSsh::closeSession()
{
    if (session_ != nullptr) {
        abandonPeerOnStop();
        finishChannel();
        const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshCleanup));
        (void)retryCall(limits::sshCallTries, [this] {
            return libssh2_session_disconnect_ex(session_, disconnectByApplication, "", "");
        });
        (void)releaseCall(limits::sshCallTries, [this] { return libssh2_session_free(session_); });
        session_ = nullptr;
    }
    if (socket_ >= 0) {
        limits::closeSocket(socket_);
        socket_ = -1;
    }
    host_.clear();
    return 0;
}

int TavuSsh::execCommand(const std::string& command, OutputBuffer* output)
{
    exitStatus_ = 0;
    if (session_ == nullptr) {
        return 57;
    }
    if (command.empty()) {
        return 58;
    }
    channel_ = retryOpen(limits::sshCallTries, [this] {
        return libssh2_channel_open_ex(session_, "session", sizeof "session" - 1,
                                       limits::channelWindowBytes, limits::channelPacketBytes,
                                       nullptr, 0);
    });
    int result = 0;
    if (channel_ == nullptr) {
        TAVU_LOG("libssh2_channel_open_session failed");
        result = 45;
    } else {
        // Standard error is not collected; discarding it keeps the channel's
        // window open so that a chatty command cannot stall its own output.
        (void)retryCall(limits::sshCallTries, [this] {
            return libssh2_channel_handle_extended_data2(channel_,
                                                         LIBSSH2_CHANNEL_EXTENDED_DATA_IGNORE);
        });
        const int rc = retryCall(limits::sshCallTries, [&] {
            return libssh2_channel_process_startup(channel_, "exec", sizeof "exec" - 1,
                                                   command.c_str(),
                                                   static_cast<unsigned>(command.size()));
        });
        if (rc != 0) {
            TAVU_LOG("libssh2_channel_exec failed");
            result = 50;
        } else if (output != nullptr) {
            result = readOutput(*output);
        }
    }
    finishChannel();
    return result;
}

int TavuSsh::execCommandWithin(const std::string& command, OutputBuffer* output,
                               tavu::platform::Clock::Duration limit)
{
    const CallTimeLimit bound(*this, limit);
    return execCommand(command, output);
}

// Reads standard output to its end, then one zero byte. 0, or
// kOutputUnreadable when a read failed.
int TavuSsh::readOutput(OutputBuffer& output)
{
    std::vector<char> scratch(limits::readChunkBytes);
    ssize_t count = 0;
    for (;;) {
        std::fill(scratch.begin(), scratch.end(), '\0');
        count = retryCall(limits::sshReadTries, [&] {
            return libssh2_channel_read_ex(channel_, 0, scratch.data(), scratch.size());
        });
        if (count <= 0) {
            break;
        }
        if (output.append(scratch.data(), static_cast<std::int32_t>(count)) == nullptr) {
            TAVU_LOG("Out of memory collecting command output");
            count = -1;
            break;
        }
    }
    const char zero = '\0';
    (void)output.append(&zero, 1);
    if (count < 0) {
        TAVU_LOG("Reading command output failed: %d %s", static_cast<int>(count),
                 lastErrorText().c_str());
        return kOutputUnreadable;
    }
    return 0;
}

// A thread asked to stop does not wait for the module to take the goodbyes:
// with the connection shut, every call below fails at once instead of waiting
// for an answer, and the channel and the session are still freed.
void TavuSsh::abandonPeerOnStop()
{
    if (tavu::platform::currentThreadStopRequested()) {
        shutPeer();
    }
}

void TavuSsh::shutPeer()
{
    if (socket_ >= 0) {
        ::shutdown(socket_, SHUT_RDWR);
    }
}

// Closes and frees the exec channel when one is open; a clean close gives the
// command's exit status.
void TavuSsh::finishChannel()
{
    if (channel_ == nullptr) {
        return;
    }
    abandonPeerOnStop();
    const CallTimeLimit limit(*this, peerTimeout(PeerTimeout::SshCleanup));
    const int rc = retryCall(limits::sshCallTries, [this] { return libssh2_channel_close(channel_); });
    if (rc == 0) {
        exitStatus_ = libssh2_channel_get_exit_status(channel_);
    }
    (void)releaseCall(limits::sshCallTries, [this] { return libssh2_channel_free(channel_); });
    channel_ = nullptr;
}

int send_commandCLI(TavuSsh& ssh, const std::string& command, std::string& output)
{
    output.clear();
    OutputBuffer buffer;
    const int result = ssh.execCommand(command, &buffer);
    if (result == 0 && buffer.data() != nullptr) {
        output.assign(buffer.data()); // up to the first zero byte
    }
    return result;
}
