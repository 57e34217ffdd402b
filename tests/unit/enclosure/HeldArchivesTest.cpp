// The names under which a higher module holds its archives aside for its
// restart into a restored configuration: each goes back to the name it
// came from, and none is taken for an active or a kept archive by the
// readers that look for those (a name beginning "zvmConfig", one holding
// "zvmConfig-", the names of the restore's own moves).
#include "Enclosure/HeldArchives.h"
#include "Enclosure/ZvmConfigArchive.h"

#include <gtest/gtest.h>

namespace {

struct HeldCase {
    const char* origin;
    const char* version;
    const char* held;
};

} // namespace

TEST(HeldArchives, EachHeldNameGoesBackToItsOwnAndNoReaderTakesIt)
{
    const HeldCase cases[] = {
        {"/images/archives/zvmConfig.tgz", "4.45", "/images/archives/rollback_held_4.45_active.tgz"},
        {"/images/archives/zvmConfig-4.40-SIM10ENC.tgz", "4.45",
         "/images/archives/rollback_held_4.45_kept-4.40-SIM10ENC.tgz"},
        {"/images/archives/zvmConfig-4.30-ABC1234-NO_SAFE.tgz", "4.45",
         "/images/archives/rollback_held_4.45_kept-4.30-ABC1234-NO_SAFE.tgz"},
    };
    for (const HeldCase& each : cases) {
        SCOPED_TRACE(each.origin);
        const std::string held = heldArchivePath(each.origin, each.version);
        EXPECT_EQ(held, each.held);
        const std::string name = held.substr(std::string(zvmArchivesDirectory).size());
        EXPECT_NE(name.rfind("zvmConfig", 0), 0U);
        EXPECT_EQ(name.find(keptArchivePrefix), std::string::npos);
        EXPECT_NE(name.rfind(replacedKeptPrefix, 0), 0U);
        EXPECT_NE(held, asideArchivePath);
        EXPECT_NE(held, incomingKeptPath);
        std::string path;
        std::string version;
        ASSERT_TRUE(heldArchiveOrigin(name, path, version));
        EXPECT_EQ(path, each.origin);
        EXPECT_EQ(version, each.version);
    }
}

TEST(HeldArchives, OtherNamesAreNoHeldArchives)
{
    for (const char* name : {"zvmConfig.tgz", "rollback_aside.tgz", "rollback_held_.tgz",
                             "rollback_held_4.45", "rollback_held_4.45_other.tgz",
                             "rollback_held_4.45_kept-", "rollback_replaced_4.40-SIM10ENC.tgz"}) {
        SCOPED_TRACE(name);
        std::string path;
        std::string version;
        EXPECT_FALSE(heldArchiveOrigin(name, path, version));
    }
}
