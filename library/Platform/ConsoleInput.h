// Key-by-key console input without echo, for prompts and masked passwords.
//
// On a terminal, a RawConsole switches off echo and line buffering for its
// lifetime and restores the saved settings when it goes away, when the
// process is killed by an interrupt while it is active, and from the crash
// handler. On a pipe or a file the bytes are read as they come. The end of
// the input is a result of its own, so no prompt can wait for ever.
//
// All console input goes through here: it reads the file descriptor
// directly, so mixing it with buffered reads of the same descriptor (std::cin)
// would lose bytes.
#pragma once

#include <termios.h>

namespace tavu::platform {

enum class KeyKind {
    character,   // a byte to take as typed (ch); on a pipe every byte but the ones below
    enter,       // Return: "\n", and "\r" on a terminal ("\r\n" from a pipe is one enter)
    backspace,   // Backspace (127 or 8)
    deleteKey,   // the Delete key
    functionKey, // F1 .. F12
    other,       // any other key or control byte; ch holds the byte if there is one
};

struct Key {
    KeyKind kind = KeyKind::other;
    char ch = '\0';
};

// Used on the thread that prompts. A RawConsole made while another one is
// active reads in the mode the outer one set and leaves the settings to it.
class RawConsole {
public:
    // Takes the terminal behind fd (standard input by default) into raw,
    // no-echo mode when it is one. Never fails: when the settings cannot be
    // changed, reads still work and echo stays as it was (see echoDisabled).
    explicit RawConsole(int fd = 0);
    ~RawConsole();
    RawConsole(const RawConsole&) = delete;
    RawConsole& operator=(const RawConsole&) = delete;
    RawConsole(RawConsole&&) = delete;
    RawConsole& operator=(RawConsole&&) = delete;

    [[nodiscard]] bool isTerminal() const noexcept { return terminal_; }
    [[nodiscard]] bool echoDisabled() const noexcept { return raw_; }

    // Reads one key. Results: kOk with key filled; kEndOfInput at the end of
    // a pipe or file, on a hung-up terminal, or when Ctrl-D is typed on a
    // terminal; kSystemError with errnoOut for a read error. A read
    // interrupted by a signal is resumed.
    [[nodiscard]] int readKey(Key& key, int& errnoOut);

private:
    [[nodiscard]] int readByte(unsigned char& byte, int& errnoOut);
    [[nodiscard]] bool byteFollows();
    void decodeEscape(Key& key);

    int fd_;
    bool terminal_ = false;
    bool raw_ = false;
    bool owner_ = false; // this object changed the settings and puts them back
    struct termios saved_ {};
    int guardedSignals_ = 0; // bit per entry of the kill-signal table
};

// Puts back the terminal settings of the active RawConsole, if any.
// Async-signal-safe: the crash handler calls it before it reports.
void restoreConsoleSettings() noexcept;

} // namespace tavu::platform
