/*
 * Keeps a malloc'ed block and its byte count in step: append grows through resize, and whatever
 * frees the block goes through release. Growing may move the block, so a pointer taken from data()
 * earlier must not be used after resize or append.
 */
#include "ModuleAccess/OutputBuffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

OutputBuffer::~OutputBuffer() { release(); }

OutputBuffer::OutputBuffer(OutputBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

OutputBuffer& OutputBuffer::operator=(OutputBuffer&& other) noexcept
{
    // Without this test a self-move would free the block and then take back its own null.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

char* OutputBuffer::resize(std::int32_t n)
{
    if (n <= 0) {
        // Negative sizes end here too. The null returned is then no sign of failure.
        release();
        return data_;
    }
    // realloc keeps the old block when it fails, so nothing held is lost.
    auto* grown = static_cast<char*>(std::realloc(data_, static_cast<std::size_t>(n)));
    if (grown == nullptr) {
        return nullptr;
    }
    if (n > size_) {
        std::memset(grown + size_, 0, static_cast<std::size_t>(n - size_));
    }
    data_ = grown;
    size_ = n;
    return data_;
}

char* OutputBuffer::append(const void* bytes, std::int32_t n)
{
    if (bytes == nullptr) {
        return data_;
    }
    if (n <= 0) {
        return data_;
    }
    // A size that no longer fits the 32-bit count is an allocation failure.
    if (n > std::numeric_limits<std::int32_t>::max() - size_) {
        return nullptr;
    }
    // Saved first because resize changes size_, and the new bytes start at the old end.
    const std::int32_t oldSize = size_;
    if (resize(size_ + n) == nullptr) {
        return nullptr;
    }
    // The source must lie outside this buffer, as resize may have moved the block it pointed into.
    std::memcpy(data_ + oldSize, bytes, static_cast<std::size_t>(n));
    return data_;
}

void OutputBuffer::release()
{
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}
