// A console that writes into memory, for tests of what the front end shows.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

class MemoryConsole {
public:
    MemoryConsole() : stream_(open_memstream(&buffer_, &size_)) {}
    ~MemoryConsole()
    {
        std::fclose(stream_);
        std::free(buffer_);
    }
    MemoryConsole(const MemoryConsole&) = delete;
    MemoryConsole& operator=(const MemoryConsole&) = delete;

    [[nodiscard]] std::FILE* stream() const { return stream_; }

    // Everything written so far, byte for byte.
    [[nodiscard]] std::string raw()
    {
        std::fflush(stream_);
        return std::string(buffer_, size_);
    }

    // What was written without the line-blanking sequences (a terminal shows
    // the same, since each one only clears an empty or finished line).
    [[nodiscard]] std::string text()
    {
        std::string shown = raw();
        const std::string blank = "\r" + std::string(77, ' ') + "\r";
        for (std::size_t at = shown.find(blank); at != std::string::npos; at = shown.find(blank)) {
            shown.erase(at, blank.size());
        }
        return shown;
    }

private:
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};
