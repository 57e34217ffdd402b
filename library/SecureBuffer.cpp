/*
 * Owns one heap block for a secret and overwrites it before the block is given up. Moves hand the
 * pointer over without copying bytes, while resize and assign wipe the old contents before new
 * ones are stored.
 */
#include "SecureBuffer.h"

#include <cstring>
#include <new>
#include <openssl/crypto.h>

SecureBuffer::SecureBuffer(const char* text)
{
    assign(text);
}

SecureBuffer::~SecureBuffer()
{
    clear();
}

SecureBuffer::SecureBuffer(SecureBuffer&& other) noexcept
    : data_(other.data_), length_(other.length_)
{
    // Otherwise the source's destructor would wipe and free the block that now belongs to this
    // object.
    other.data_ = nullptr;
    other.length_ = 0;
}

SecureBuffer& SecureBuffer::operator=(SecureBuffer&& other) noexcept
{
    // A self-move would otherwise clear the very contents it is meant to keep.
    if (this != &other) {
        clear();
        data_ = other.data_;
        length_ = other.length_;
        other.data_ = nullptr;
        other.length_ = 0;
    }
    return *this;
}

void SecureBuffer::wipe()
{
    if (data_ != nullptr) {
        // Not a plain memset: the compiler may drop stores to a block that is
        // about to be freed.
        OPENSSL_cleanse(data_, length_);
    }
}

void SecureBuffer::clear()
{
    if (data_ == nullptr) {
        length_ = 0;
        return;
    }
    // Must come before length_ is zeroed, since wipe covers length_ bytes.
    wipe();
    delete[] data_;
    data_ = nullptr;
    length_ = 0;
}

int SecureBuffer::resize(std::size_t size)
{
    clear();
    if (size == 0) {
        return 0;
    }
    data_ = new (std::nothrow) char[size + 1];
    if (data_ == nullptr) {
        return 1;
    }
    std::memset(data_, 0, size + 1);
    length_ = size;
    return 0;
}

void SecureBuffer::assign(const char* text)
{
    if (text != nullptr && text == data_) {
        return; // assigning the buffer its own text
    }
    wipe();
    length_ = 0;
    if (text == nullptr) {
        return;
    }
    const std::size_t size = std::strlen(text);
    if (size == 0) {
        clear();
        return;
    }
    if (resize(size) != 0) {
        return;
    }
    // The extra byte is the NUL, for which resize reserved room.
    std::memcpy(data_, text, size + 1);
}

void wipeString(std::string& text)
{
    OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}
