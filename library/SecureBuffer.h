// The byte buffer that holds every password and key. Its bytes are wiped
// before the block is released, it cannot be copied by accident (a secret
// should exist once), and it has no stream or format support, so it cannot
// end up in a log.
#pragma once

#include <cstddef>
#include <string>

class SecureBuffer {
public:
    SecureBuffer() = default;
    // Empty when `text` is null or empty, or when the block cannot be
    // allocated; callers treat an empty buffer as a missing value.
    explicit SecureBuffer(const char* text);
    ~SecureBuffer();

    SecureBuffer(const SecureBuffer&) = delete;
    SecureBuffer& operator=(const SecureBuffer&) = delete;
    // The source is left empty.
    SecureBuffer(SecureBuffer&& other) noexcept;
    SecureBuffer& operator=(SecureBuffer&& other) noexcept;

    // Wipes and frees the block.
    void clear();
    // Wipes and frees the block, then allocates `size` zeroed bytes plus a
    // NUL. Returns 0, or 1 when the block cannot be allocated (the buffer
    // is then empty). resize(0) only clears.
    [[nodiscard]] int resize(std::size_t size);
    // Wipes the current bytes; a null text leaves the (zeroed) block with
    // length 0, any other text replaces the contents. Allocation failure
    // leaves the buffer empty.
    void assign(const char* text);

    // Null when empty.
    [[nodiscard]] char* data() { return data_; }
    [[nodiscard]] const char* data() const { return data_; }
    // The text, or "" when empty.
    [[nodiscard]] const char* c_str() const { return data_ == nullptr ? "" : data_; }
    [[nodiscard]] std::size_t length() const { return length_; }
    [[nodiscard]] bool empty() const { return length_ == 0; }

private:
    void wipe();

    char* data_ = nullptr;   // length_ + 1 bytes, or null
    std::size_t length_ = 0; // bytes in use, without the NUL
};

// Overwrites a secret that had to pass through a std::string (a member of a
// generated request, say) and empties it; the block stays allocated, zeroed.
void wipeString(std::string& text);

// Wipes a std::string that held a secret when the scope ends, on every path.
class WipeOnExit {
public:
    explicit WipeOnExit(std::string& text) : text_(text) {}
    ~WipeOnExit() { wipeString(text_); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::string& text_;
};
