// Runs in its own executable: it replaces the global array allocation so
// that it can look at a block's bytes at the moment SecureBuffer frees it.
#include "SecureBuffer.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <utility>

namespace {

// The block being watched and what its bytes held when it was freed.
const void* watchedBlock = nullptr;
std::size_t watchedSize = 0;
bool watchedFreed = false;
bool watchedWasZero = false;

void inspect(void* block)
{
    if (block != nullptr && block == watchedBlock) {
        const auto* bytes = static_cast<const unsigned char*>(block);
        watchedWasZero = true;
        for (std::size_t i = 0; i < watchedSize; ++i) {
            watchedWasZero = watchedWasZero && bytes[i] == 0;
        }
        watchedFreed = true;
        watchedBlock = nullptr;
    }
}

void watch(const SecureBuffer& buffer)
{
    watchedBlock = buffer.data();
    watchedSize = buffer.length();
    watchedFreed = false;
    watchedWasZero = false;
}

} // namespace

void* operator new[](std::size_t size)
{
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete[](void* block) noexcept
{
    inspect(block);
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    inspect(block);
    std::free(block);
}

namespace {

TEST(SecureBufferTest, BytesAreZeroWhenTheBlockIsFreed)
{
    struct Step {
        const char* name;
        void (*release)(SecureBuffer&);
    };
    const Step steps[] = {
        {"clear", [](SecureBuffer& b) { b.clear(); }},
        {"resize", [](SecureBuffer& b) { (void)b.resize(4); }},
        {"assign", [](SecureBuffer& b) { b.assign("other secret"); }},
        {"move-assign", [](SecureBuffer& b) { b = SecureBuffer("x"); }},
        {"destroy", [](SecureBuffer& b) { std::destroy_at(&b), std::construct_at(&b); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        SecureBuffer buffer("s3cr3t-Passw0rd");
        watch(buffer);
        step.release(buffer);
        EXPECT_TRUE(watchedFreed);
        EXPECT_TRUE(watchedWasZero);
    }
}

TEST(SecureBufferTest, EmptyTextsAndNullAssignment)
{
    const SecureBuffer fromEmpty("");
    EXPECT_EQ(fromEmpty.data(), nullptr);
    EXPECT_EQ(fromEmpty.length(), 0U);
    EXPECT_STREQ(fromEmpty.c_str(), "");
    const SecureBuffer fromNull(nullptr);
    EXPECT_EQ(fromNull.data(), nullptr);

    SecureBuffer buffer("secret");
    const char* block = buffer.data();
    buffer.assign(nullptr);
    // The block stays, wiped, with nothing in use.
    EXPECT_EQ(buffer.data(), block);
    EXPECT_EQ(buffer.length(), 0U);
    EXPECT_EQ(std::memcmp(block, "\0\0\0\0\0\0", 6), 0);
    buffer.assign("new");
    EXPECT_STREQ(buffer.c_str(), "new");
    EXPECT_EQ(buffer.length(), 3U);
}

TEST(SecureBufferTest, ResizeGivesZeroedBytesAndMoveEmptiesTheSource)
{
    SecureBuffer buffer("abc");
    ASSERT_EQ(buffer.resize(5), 0);
    EXPECT_EQ(buffer.length(), 5U);
    EXPECT_EQ(std::memcmp(buffer.data(), "\0\0\0\0\0\0", 6), 0);
    ASSERT_EQ(buffer.resize(0), 0);
    EXPECT_EQ(buffer.data(), nullptr);

    SecureBuffer source("key");
    const char* block = source.data();
    SecureBuffer target(std::move(source));
    EXPECT_EQ(target.data(), block);
    EXPECT_STREQ(target.c_str(), "key");
    EXPECT_EQ(source.data(), nullptr); // NOLINT(bugprone-use-after-move): emptied by design
    EXPECT_EQ(source.length(), 0U);

    target.assign(target.c_str());
    EXPECT_STREQ(target.c_str(), "key");
}

} // namespace

namespace {

// A secret that passed through a std::string leaves no byte of itself there,
// short (kept inside the string) or long (kept in a block).
TEST(SecureBufferTest, WipedStringsKeepNoByteOfTheSecret)
{
    for (const std::string& secret : {std::string("pw-7"), std::string(100, 's')}) {
        SCOPED_TRACE(secret.size());
        std::string text = secret;
        const char* bytes = text.data();
        wipeString(text);
        EXPECT_TRUE(text.empty());
        // clear() keeps the storage, so the old bytes can still be looked at.
        EXPECT_EQ(text.data(), bytes);
        for (std::size_t i = 0; i < secret.size(); ++i) {
            EXPECT_EQ(bytes[i], '\0') << "byte " << i;
        }
    }
}

} // namespace
