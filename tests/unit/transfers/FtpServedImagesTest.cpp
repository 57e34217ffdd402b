/*
 * Checks which paths an FTP server's image list accepts and serves. Paths are first brought to one
 * relative form, and those that are absolute, empty or contain a ".." segment are refused; what
 * was added is then matched against requested paths until the list is cleared.
 */
#include "Transfers/FtpServedImages.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using tavu::ftp::FtpServedImages;

TEST(FtpServedImagesTest, Normalize)
{
    struct NormalizeCase {
        const char* path;
        std::optional<std::string> normalized;
    };
    // Empty and "." segments are dropped. A ".." segment is refused even where it would stay
    // inside, as in "zvfc2/..", but dots within a longer name are ordinary characters.
    const NormalizeCase cases[] = {
        {"zvfc.img", "zvfc.img"},
        {"./zvfc2//zvfc.img", "zvfc2/zvfc.img"},
        {"zvfc2/./zvfc.img/", "zvfc2/zvfc.img"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"./", std::nullopt},
        {"/zvfc.img", std::nullopt},
        {"..", std::nullopt},
        {"zvfc2/../tavu.log", std::nullopt},
        {"zvfc2/..", std::nullopt},
        {"..zvfc.img", "..zvfc.img"},
        {"zvfc2/a..b", "zvfc2/a..b"},
    };
    for (const NormalizeCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FtpServedImages::normalize(c.path), c.normalized);
    }
}

// Only what was added is served: a file by its name, a directory with
// everything below it; nothing else of the work directory.
TEST(FtpServedImagesTest, ServesOnlyWhatWasAdded)
{
    FtpServedImages images;
    EXPECT_FALSE(images.serves("zvfc.img"));
    ASSERT_TRUE(images.add("zvfc.img"));
    ASSERT_TRUE(images.add("./zvfc2/"));
    // Adding the same name again still succeeds.
    ASSERT_TRUE(images.add("zvfc.img"));
    EXPECT_FALSE(images.add("../zvfc.img"));
    EXPECT_FALSE(images.add("/etc"));
    EXPECT_FALSE(images.add(""));
    struct ServeCase {
        const char* path;
        bool served;
    };
    // A match must end at a segment boundary: "zvfc2" covers "zvfc2/sub/part.bin" but not
    // "zvfc2x/zvfc.img", though that begins with the same letters.
    const ServeCase cases[] = {
        {"zvfc.img", true},           {"zvfc2/zvfc.img", true},
        {"zvfc2/sub/part.bin", true}, {"zvfc2", true},
        {"zvfc.img.sig", false},      {"zvfc", false},
        {"zvfc2x/zvfc.img", false},   {"zvfc22", false},
        {"tavu.log", false},          {"lockfile.txt", false},
        {"config.dat", false},        {"zvenet.img", false},
    };
    for (const ServeCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(images.serves(c.path), c.served);
    }
    images.clear();
    EXPECT_FALSE(images.serves("zvfc.img"));
    EXPECT_FALSE(images.serves("zvfc2/zvfc.img"));
}

} // namespace
