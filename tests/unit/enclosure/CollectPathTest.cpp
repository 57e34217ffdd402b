// Where the collect action's files land for each kind of path the operator
// may give, inside and outside a library run.
#include "Enclosure/ZvmCollect.h"
#include "TavuInit.h"

#include <gtest/gtest.h>

namespace {

// initialDirectory is shared by the whole program, so it is put back after each test.
class CollectPath : public ::testing::Test {
protected:
    void SetUp() override { saved_ = initialDirectory; }
    void TearDown() override { initialDirectory = saved_; }
    std::string saved_;
};

// An empty initialDirectory means no run. Names that are bare or begin with a dot get "../" in
// front; a path through a named directory, an absolute path and an empty one stay as given.
TEST_F(CollectPath, OutsideARunOneLevelUpForBareAndDotNames)
{
    initialDirectory.clear();
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"out.txt", "../out.txt"},        {"./out.txt", ".././out.txt"},
        {"../out.txt", "../../out.txt"},  {"logs/out.txt", "logs/out.txt"},
        {"/var/out.txt", "/var/out.txt"}, {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(collectOutputPath(c.given), c.used);
    }
}

// The start directory is joined on as text: ".." is not folded, and an absolute path ignores it.
TEST_F(CollectPath, InARunRelativeToTheStartDirectory)
{
    initialDirectory = "/home/operator";
    EXPECT_EQ(collectOutputPath("out.txt"), "/home/operator/out.txt");
    EXPECT_EQ(collectOutputPath("logs/out.txt"), "/home/operator/logs/out.txt");
    EXPECT_EQ(collectOutputPath("../out.txt"), "/home/operator/../out.txt");
    EXPECT_EQ(collectOutputPath("/var/out.txt"), "/var/out.txt");
}

} // namespace
