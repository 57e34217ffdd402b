// Runs the real tavu binary as a child process: in a given directory, with
// stdin from a pipe, capturing what it prints.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct TavuRun {
    int exitCode = -1;  // -1: did not exit on its own (killed at the deadline)
    std::string output; // stdout, byte for byte
    std::string errors; // stderr
};

struct TavuLaunch {
    std::vector<std::string> arguments; // without the program name
    std::string input;                  // written to stdin, which is then closed
    // With `waitFor` set, the input is held back until the child has printed
    // that text (a prompt, say); `whileWaiting` then sees the child, given
    // its process id, as it waits for its input.
    std::string waitFor;
    std::function<void(pid_t)> whileWaiting;
    std::string directory;              // the start directory
    // Environment variables set (or, with a null-like empty value, removed)
    // for the child only.
    std::vector<std::pair<std::string, std::string>> environment;
    // Remove the start directory after entering it, so the child starts in a
    // directory that no longer exists.
    bool removeStartDirectory = false;
    // Plant a dangling symbolic link under the front-end log's name in every
    // directory that may take the log (start directory, $TEMP, $TMPDIR,
    // /tmp), so that no log can be created; removed again afterwards.
    bool blockLogFiles = false;
    // Resource limits of the child (setrlimit), 0 for the one it inherits:
    // the largest file it may write (the signal of a write past it is
    // ignored, so that the write fails with EFBIG) and how many files it may
    // hold open.
    unsigned long fileSizeLimitBytes = 0;
    unsigned long openFileLimit = 0;
};

[[nodiscard]] TavuRun runTavu(const TavuLaunch& launch);

// The lines a terminal showed one after the other: the output without the
// sequences that blank a console line before each print, split into lines; a
// line that such a sequence replaced (a progress line) counts as one, and a
// last line without a line end is kept.
[[nodiscard]] std::vector<std::string> screenLines(const std::string& output);

// The lines of a file; empty when it cannot be read.
[[nodiscard]] std::vector<std::string> fileLines(const std::string& path);
