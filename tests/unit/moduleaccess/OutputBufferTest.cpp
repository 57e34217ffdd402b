#include "ModuleAccess/OutputBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(OutputBuffer, GrowsByExactlyTheBytesAppended)
{
    OutputBuffer buffer;
    EXPECT_EQ(buffer.data(), nullptr);
    ASSERT_NE(buffer.append("abc", 3), nullptr);
    ASSERT_NE(buffer.append("", 1), nullptr);
    ASSERT_NE(buffer.append("de", 2), nullptr);
    ASSERT_EQ(buffer.size(), 6);
    EXPECT_EQ(std::string(buffer.data(), 6), std::string("abc\0de", 6));
    // A null source changes nothing.
    EXPECT_EQ(buffer.append(nullptr, 5), buffer.data());
    EXPECT_EQ(buffer.size(), 6);
}

TEST(OutputBuffer, ResizeZeroesNewBytesAndZeroReleases)
{
    struct Step {
        std::int32_t size;
        std::string contents; // expected afterwards
    };
    OutputBuffer buffer;
    ASSERT_NE(buffer.append("xyz", 3), nullptr);
    for (const Step& step : {Step{5, std::string("xyz\0\0", 5)}, Step{2, "xy"},
                             Step{4, std::string("xy\0\0", 4)}, Step{0, ""}}) {
        SCOPED_TRACE(step.size);
        buffer.resize(step.size);
        ASSERT_EQ(buffer.size(), step.size);
        EXPECT_EQ(std::string(buffer.data() == nullptr ? "" : buffer.data(),
                              static_cast<std::size_t>(buffer.size())),
                  step.contents);
    }
    EXPECT_EQ(buffer.data(), nullptr);
    // From empty, a new block of zeros.
    ASSERT_NE(buffer.resize(3), nullptr);
    EXPECT_EQ(std::string(buffer.data(), 3), std::string(3, '\0'));
}

TEST(OutputBuffer, MoveLeavesTheSourceEmpty)
{
    OutputBuffer source;
    ASSERT_NE(source.append("data", 4), nullptr);
    OutputBuffer target(std::move(source));
    EXPECT_EQ(source.size(), 0); // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_EQ(source.data(), nullptr);
    ASSERT_EQ(target.size(), 4);
    OutputBuffer other;
    ASSERT_NE(other.append("x", 1), nullptr);
    other = std::move(target);
    EXPECT_EQ(std::string(other.data(), 4), "data");
    other.release();
    EXPECT_EQ(other.size(), 0);
    EXPECT_EQ(other.data(), nullptr);
}
