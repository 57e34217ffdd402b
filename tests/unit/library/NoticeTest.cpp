// The library's notices reach the operator through the sink the front end
// installs, and standard output only while none is installed.
#include "TavuNotice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(NoticeTest, NoticesGoThroughTheInstalledSinkOnly)
{
    std::vector<std::string> shown;
    setTavuNoticeSink([&shown](const std::string& line) { shown.push_back(line); });
    ::testing::internal::CaptureStdout();
    tavuNotice("Could not authenticate to ZVM, continuing anyway");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(shown, std::vector<std::string>{"Could not authenticate to ZVM, continuing anyway"});

    setTavuNoticeSink(nullptr);
    ::testing::internal::CaptureStdout();
    tavuNotice("without a front end");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "without a front end\n");
    EXPECT_EQ(shown.size(), 1U);
}

} // namespace
