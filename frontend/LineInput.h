// Line input for prompts, key by key: what is typed is echoed (as "*" when
// masked) by us, never by the system, so a password does not show.
#pragma once

#include "Platform/ConsoleInput.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

// Returned instead of a length when the input ended (a closed or exhausted
// stdin) before anything was typed, so that no prompt can wait or loop for
// ever.
inline constexpr int kEndOfInput = -1;

// Where the keys come from: the process's console in the product, a scripted
// sequence in tests.
class KeySource {
public:
    virtual ~KeySource() = default;
    // True with `key` filled, false at the end of the input (or when the
    // input cannot be read any more).
    [[nodiscard]] virtual bool nextKey(tavu::platform::Key& key) = 0;
};

// Reads one line into `text` (which the caller has emptied). At most
// `maxLength` characters of codes 32 to 122 are kept; Backspace and Delete
// remove the last one typed in this call; a function key ends the read at
// once, without a line end; other keys are ignored. Returns the length of the
// text, or kEndOfInput when the input ended with nothing typed.
[[nodiscard]] int readConsoleLine(KeySource& keys, std::FILE* echo, std::string& text,
                                  std::size_t maxLength, bool masked);

// The process's console as a key source: a terminal stays in raw, no-echo
// mode for the object's lifetime.
[[nodiscard]] std::unique_ptr<KeySource> consoleKeys();

// The same from the process's console (stdin), echoing to `echo`.
[[nodiscard]] int readConsoleLine(std::FILE* echo, std::string& text, std::size_t maxLength,
                                  bool masked);

// Waits for Return/Enter (or the end of the input) on the process's console.
void waitForReturn();
