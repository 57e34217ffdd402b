/*
 * Wraps a few operating system and standard library calls for paths, time and the process id, so
 * that failures come back as empty or false values. Joining paths is pure text work and never
 * looks at the disk. Elapsed time is computed in one place and formatted from there, so the clamp
 * to zero covers both.
 */
#include "ProcessUtil.h"

#include "Platform/Thread.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

std::string getCurrentDirectory()
{
    // With an error_code a directory that cannot be read is reported here instead of thrown.
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

bool isAbsolutePath(std::string_view path)
{
    if (path.empty()) {
        return false;
    }
    if (path.front() == '\\' || path.front() == '/') {
        return true;
    }
    // The size check keeps both indexes in range: "C:\x" passes, "C:" and "C:/x" do not.
    return path.size() >= 3 && path[1] == ':' && path[2] == '\\';
}

std::string makeAbsolutePath(std::string_view directory, std::string_view path)
{
    if (directory.empty() || isAbsolutePath(path)) {
        return std::string(path);
    }
    std::string result(directory);
    result += '/';
    result += path;
    return result;
}

bool fileExists(const std::string& path)
{
    // stat follows links, so a link whose target is gone counts as missing.
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

std::string getTimestamp()
{
    const std::time_t now = std::time(nullptr);
    std::array<char, 64> text{};
    if (ctime_r(&now, text.data()) == nullptr) {
        return {};
    }
    std::string result(text.data());
    const std::size_t newline = result.find('\n');
    if (newline != std::string::npos) {
        result.erase(newline);
    }
    return result;
}

std::string getProcessIdString()
{
    return std::to_string(tavu::platform::currentProcessId());
}

int elapsedSeconds(const ElapsedTimer& timer)
{
    const std::int64_t end = timer.stopped ? timer.stop : static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t seconds = end - timer.start;
    // A clock set back during the run must not print as billions of hours.
    return seconds < 0 ? 0 : static_cast<int>(seconds);
}

std::string formatElapsedTime(const ElapsedTimer& timer)
{
    const auto seconds = static_cast<unsigned>(elapsedSeconds(timer));
    std::array<char, 32> text{};
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, so "01:02:05".
    std::snprintf(text.data(), text.size(), "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text.data();
}
