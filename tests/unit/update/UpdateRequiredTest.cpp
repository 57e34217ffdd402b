// Whether a module needs the package's image, and the verdict it leaves for
// the report.
#include "UpdateRequired.h"

#include "TavuLog.h"
#include "TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Each test logs to a file in its own temporary directory, so a check can read back what the call
// under test wrote. The directory is a member: it exists before SetUp runs and is removed only
// after TearDown has given the logger another path.
class UpdateRequired : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    void TearDown() override { getLogger()->setPath(""); }
    // A log file that does not exist reads as an empty string, because the unopened stream yields
    // no characters. The rows that expect no log line depend on this.
    std::string log() const
    {
        std::ifstream file(dir_.file("tavu.log"));
        std::stringstream all;
        all << file.rdbuf();
        return all.str();
    }
    tavu::test::TempDir dir_;
};

TEST_F(UpdateRequired, VerdictPerVersionAndForce)
{
    // A module's version string is matched against version and build together: "4.45" and
    // "2025-06-30" equal a module that reports "4.45 2025-06-30", while the same 4.45 with build
    // 2025-07-01 needs the update.
    std::vector<ImageInfo> images(2);
    images[0].moduleType = MODULE_TYPE_ZV_G2ENET;
    images[0].version = "4.45";
    images[0].build = "2025-06-30";
    images[1].moduleType = MODULE_TYPE_ZV_ENETFCOE;
    images[1].version = "4.50"; // no build: the package cannot name its version
    const struct {
        const char* name;
        int moduleType;
        const char* moduleVersion;
        int forceFlags;
        bool required;
        const char* text;
        const char* logLine; // null: nothing logged
    } cases[] = {
        {"same version", MODULE_TYPE_ZV_G2ENET, "4.45 2025-06-30", 0, false,
         "No update needed (same version)",
         "Package version same as module version, and no force version specified. Returning "
         "false for bay 3"},
        {"same version forced", MODULE_TYPE_ZV_G2ENET, "4.45 2025-06-30", FORCE_VERSION, true,
         "Same version (forced update)", nullptr},
        {"older module", MODULE_TYPE_ZV_G2ENET, "4.40 2025-01-01", 0, true,
         "Update needed (newer firmware version)", nullptr},
        {"newer module: a downgrade counts too", MODULE_TYPE_ZV_G2ENET, "4.50 2026-01-01", 0, true,
         "Update needed (newer firmware version)", nullptr},
        {"another build of the same version", MODULE_TYPE_ZV_G2ENET, "4.45 2025-07-01", 0, true,
         "Update needed (newer firmware version)", nullptr},
        {"no image of the type", MODULE_TYPE_ZV_ENET, "4.45 2025-06-30", FORCE_VERSION, false,
         "The specified firmware package does not support the module",
         "Package does not support the module. Returning false for bay 3"},
        {"no module type", MODULE_TYPE_NONE, "", FORCE_VERSION, false,
         "The specified firmware package does not support the module",
         "Package does not support the module. Returning false for bay 3"},
        {"image without its build", MODULE_TYPE_ZV_ENETFCOE, "4.45 2025-06-30", 0, false,
         "Unsupported Module", "Module is unsupported. Returning false for bay 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two neighbouring rows expect the same log line, so a line left from the first would let
        // the second pass unearned. The logger has to create the file again at its next line.
        std::remove(dir_.file("tavu.log").c_str());
        BayInfo_t bay;
        bay.bayNumber = 3;
        bay.moduleType = c.moduleType;
        bay.firmwareVersion = c.moduleVersion;
        EXPECT_EQ(isUpdateRequired(bay, images, c.forceFlags), c.required);
        EXPECT_EQ(bay.resultText.get(), c.text);
        if (c.logLine != nullptr) {
            EXPECT_NE(log().find(c.logLine), std::string::npos) << log();
        } else {
            // A row without a log line requires an entirely empty log, so any new message on these
            // paths fails here.
            EXPECT_EQ(log(), "");
        }
    }
}

} // namespace
