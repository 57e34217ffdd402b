#include "Platform/ConsoleInput.h"

#include "Platform/Result.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

namespace tavu::platform {
namespace {

// The terminal of the active RawConsole, for restoring from signal context.
std::atomic<int> activeFd{-1};
struct termios activeSaved {};
static_assert(std::atomic<int>::is_always_lock_free);

// Signals whose default action ends the process: while echo is off, they
// first put the terminal back, then end it as before.
constexpr int kKillSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr unsigned char kEscape = 27;
constexpr unsigned char kEndOfTransmission = 4; // Ctrl-D
// The rest of an escape sequence arrives with its first byte; a lone Escape
// key press is over when nothing follows within this time.
constexpr int kEscapeFollowMs = 50;
constexpr int kMaxEscapeBytes = 16;

void restoreAndReraise(int number)
{
    restoreConsoleSettings();
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
    // Blocked while this handler runs; delivered with the default action as
    // soon as it returns.
    (void)::raise(number);
}

int guardKillSignals()
{
    int guarded = 0;
    for (std::size_t i = 0; i < std::size(kKillSignals); ++i) {
        struct sigaction current {};
        if (::sigaction(kKillSignals[i], nullptr, &current) != 0 ||
            (current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) {
            continue; // ignored or handled by someone: it does not end us here
        }
        struct sigaction action {};
        action.sa_handler = restoreAndReraise;
        ::sigemptyset(&action.sa_mask);
        if (::sigaction(kKillSignals[i], &action, nullptr) == 0) {
            guarded |= 1 << i;
        }
    }
    return guarded;
}

void unguardKillSignals(int guarded)
{
    for (std::size_t i = 0; i < std::size(kKillSignals); ++i) {
        if ((guarded & (1 << i)) == 0) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        ::sigemptyset(&action.sa_mask);
        ::sigaction(kKillSignals[i], &action, nullptr);
    }
}

KeyKind csiKind(const unsigned char* parameters, int count, unsigned char final)
{
    if (final != '~') {
        return KeyKind::other; // arrows, Home, End and friends
    }
    int number = 0;
    for (int i = 0; i < count && parameters[i] >= '0' && parameters[i] <= '9'; ++i) {
        number = number * 10 + (parameters[i] - '0');
    }
    if (number == 3) {
        return KeyKind::deleteKey;
    }
    // F1..F12 in the encodings terminals use: 11-15, 17-21, 23, 24.
    const bool function = (number >= 11 && number <= 15) || (number >= 17 && number <= 21) ||
                          number == 23 || number == 24;
    return function ? KeyKind::functionKey : KeyKind::other;
}

} // namespace

void restoreConsoleSettings() noexcept
{
    const int fd = activeFd.exchange(-1);
    if (fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &activeSaved);
    }
}

RawConsole::RawConsole(int fd) : fd_(fd)
{
    terminal_ = ::isatty(fd_) == 1;
    if (!terminal_) {
        return;
    }
    if (activeFd.load() == fd_) {
        raw_ = true; // an outer RawConsole owns the settings
        return;
    }
    if (activeFd.load() >= 0 || ::tcgetattr(fd_, &saved_) != 0) {
        return;
    }
    struct termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    activeSaved = saved_;
    activeFd.store(fd_);
    guardedSignals_ = guardKillSignals();
    if (::tcsetattr(fd_, TCSANOW, &raw) != 0) {
        activeFd.store(-1);
        unguardKillSignals(guardedSignals_);
        guardedSignals_ = 0;
        return;
    }
    raw_ = true;
    owner_ = true;
}

RawConsole::~RawConsole()
{
    if (owner_) {
        restoreConsoleSettings();
        unguardKillSignals(guardedSignals_);
    }
}

int RawConsole::readByte(unsigned char& byte, int& errnoOut)
{
    for (;;) {
        const ssize_t count = ::read(fd_, &byte, 1);
        if (count == 1) {
            return kOk;
        }
        if (count == 0 || (count < 0 && errno == EIO)) {
            return kEndOfInput; // EIO: the terminal hung up
        }
        if (errno != EINTR) {
            errnoOut = errno;
            return kSystemError;
        }
    }
}

bool RawConsole::byteFollows()
{
    struct pollfd entry {};
    entry.fd = fd_;
    entry.events = POLLIN;
    // Bounded by kEscapeFollowMs: this is input framing, not a pause of the
    // program, so it does not go through the clock seam.
    int ready = 0;
    do {
        ready = ::poll(&entry, 1, kEscapeFollowMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (entry.revents & POLLIN) != 0;
}

void RawConsole::decodeEscape(Key& key)
{
    key = Key{KeyKind::other, static_cast<char>(kEscape)};
    unsigned char introducer = 0;
    int ignored = 0;
    if (!byteFollows() || readByte(introducer, ignored) != kOk) {
        return; // the Escape key alone
    }
    if (introducer == 'O') { // SS3: F1..F4 on many terminals
        unsigned char final = 0;
        if (byteFollows() && readByte(final, ignored) == kOk && final >= 'P' && final <= 'S') {
            key.kind = KeyKind::functionKey;
        }
        return;
    }
    if (introducer != '[') {
        return; // Alt with a key: both bytes go
    }
    unsigned char parameters[kMaxEscapeBytes];
    int count = 0;
    while (count < kMaxEscapeBytes && byteFollows()) {
        unsigned char next = 0;
        if (readByte(next, ignored) != kOk) {
            return;
        }
        if (next >= 0x40 && next <= 0x7e) {
            key.kind = csiKind(parameters, count, next);
            return;
        }
        parameters[count++] = next;
    }
}

int RawConsole::readKey(Key& key, int& errnoOut)
{
    errnoOut = 0;
    unsigned char byte = 0;
    const int result = readByte(byte, errnoOut);
    if (result != kOk) {
        return result;
    }
    key = Key{KeyKind::character, static_cast<char>(byte)};
    if (byte == '\n' || (byte == '\r' && terminal_)) {
        key.kind = KeyKind::enter;
    } else if (byte == 127 || byte == 8) {
        key.kind = KeyKind::backspace;
    } else if (byte == kEndOfTransmission && terminal_) {
        return kEndOfInput;
    } else if (byte == kEscape) {
        decodeEscape(key);
    } else if (byte < 32) {
        key.kind = KeyKind::other;
    }
    return kOk;
}

} // namespace tavu::platform
