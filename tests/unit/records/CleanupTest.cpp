#include "ScratchRun.h"
#include "TavuContext.h"
#include "TavuInit.h"
#include "TavuInterface.h"

#include <gtest/gtest.h>

namespace {

using records_test::fileHasLine;

// The Bayward sessions' clean-up with the real client runs in the lab
// (tests/e2e/bwclient/CleanupLabTest.cpp); the unreachable Bayward in
// ProductCleanupTest.cpp.
class CleanUp : public records_test::ScratchRun {};

TEST_F(CleanUp, NothingToCleanIsNoFailure)
{
    records_test::writeFile(frontEndLog(), "");
    {
        TavuInterface interface;
        ASSERT_EQ(initializeLibrary(interface, ""), 0);
    }
    EXPECT_TRUE(fileHasLine(frontEndLog(), "TAVU Library Version"));
    EXPECT_FALSE(fileHasLine(frontEndLog(), "Cleanup failed"));
}

} // namespace
