// Process, time and path helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Wall-clock seconds of a run, for the "Total execution time" line.
struct ElapsedTimer {
    std::int64_t start = 0; // seconds since the epoch
    std::int64_t stop = 0;
    bool stopped = false;
};

// The process's current directory; "" when it cannot be read.
[[nodiscard]] std::string getCurrentDirectory();
// Begins with '\' or '/', or with a drive letter, ':' and '\'.
[[nodiscard]] bool isAbsolutePath(std::string_view path);
// `path` when `directory` is empty or `path` is absolute, otherwise
// directory + "/" + path.
[[nodiscard]] std::string makeAbsolutePath(std::string_view directory, std::string_view path);
// A file or directory of that name exists.
[[nodiscard]] bool fileExists(const std::string& path);
// The local time as ctime writes it, without the line end.
[[nodiscard]] std::string getTimestamp();
[[nodiscard]] std::string getProcessIdString();
// Whole seconds from start to stop, or to now while not stopped; never
// negative.
[[nodiscard]] int elapsedSeconds(const ElapsedTimer& timer);
// "hh:mm:ss"; hours may take more than two digits.
[[nodiscard]] std::string formatElapsedTime(const ElapsedTimer& timer);
