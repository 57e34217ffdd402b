// The growable byte block that collects command output and remote file
// contents. It holds exactly the bytes it has allocated: size() is both.
#pragma once

#include <cstdint>

class OutputBuffer {
public:
    OutputBuffer() = default;
    ~OutputBuffer();
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    // The source is left empty.
    OutputBuffer(OutputBuffer&& other) noexcept;
    OutputBuffer& operator=(OutputBuffer&& other) noexcept;

    // n = 0 releases the block. Otherwise the block becomes n bytes long; bytes
    // beyond the old size are zero. Returns data(), or null when the block
    // could not be allocated (the old contents are then kept).
    char* resize(std::int32_t n);
    // Adds n bytes at the end. A null `bytes` changes nothing. Returns data(),
    // or null when the block could not grow (nothing is copied then).
    char* append(const void* bytes, std::int32_t n);
    // Frees the block; size() becomes 0.
    void release();

    [[nodiscard]] char* data() { return data_; }
    [[nodiscard]] const char* data() const { return data_; }
    [[nodiscard]] std::int32_t size() const { return size_; }

private:
    char* data_ = nullptr; // owned, malloc'ed; null when empty
    std::int32_t size_ = 0;
};
