// The image and role decisions shared by the pre-update checks: package
// image per module, hard reset, part numbers, checkpoint and previous-update
// predicates.
#include "../library/TempDir.h"
#include "ApiRecords.h"
#include "ModuleModels.h"
#include "Package/PackageImages.h"
#include "Package/PackagePolicy.h"
#include "TavuLog.h"

#include <gtest/gtest.h>

namespace {

// The version, build and threshold parameters are all plain strings in a row, so swapped arguments
// still compile. An empty threshold gives a package that sets no soft-reset limit.
ImageInfo image(int type, const char* version, const char* build, const char* threshold,
                std::vector<std::string> partNumbers, const char* location)
{
    ImageInfo info;
    info.moduleType = type;
    info.version = version;
    info.build = build;
    info.softResetThreshold = threshold;
    info.partNumbers = std::move(partNumbers);
    info.imageLocation = location;
    return info;
}

// The order counts. MODULE_TYPE_ZV_FC appears twice, and lookups must return the first entry, so a
// result of second.img or 9.99 would reveal a search that runs on. Only the first entry carries a
// threshold. ZV_FC3 and ZV_RACK are left without an image on purpose of the cases below that need
// a known type with no match.
const std::vector<ImageInfo> images = {
    image(MODULE_TYPE_ZV_FC, "1.50", "B1", "1.40", {"AB-123", "CD-456"}, "zvfc.img"),
    image(MODULE_TYPE_ZV_FC2, "4.40", "2014", "", {"FC2-1"}, "zvfc2.img"),
    image(MODULE_TYPE_ZV_ENET, "4.10", "B4", "", {"EN-1"}, "zvenet.img"),
    image(MODULE_TYPE_ZV_FC, "9.99", "B9", "", {"AB-123"}, "second.img"),
};

class PackagePolicy : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    // TearDown runs while dir_ still exists, so the logger's path changes before the directory
    // object is destroyed.
    void TearDown() override { getLogger()->setPath(""); }
    [[nodiscard]] std::string log() const { return tavu::test::readFile(dir_.file("tavu.log")); }
    tavu::test::TempDir dir_;
};

// Two separate reasons raise the hard reset flag. Installed 1.30 lies below the threshold 1.40,
// and installed "4.45 2015" sorts after the package's "4.40 2014" as text. Text order also makes
// "4.40 20140" later than "4.40 2014", because the package text is its prefix. An empty installed
// version raises nothing. Part numbers match whole and without regard to case: "ab-123" finds
// AB-123, "AB-1234" does not.
TEST_F(PackagePolicy, CheckImageVersion)
{
    struct Case {
        const char* name;
        int type;
        const char* revision;    // installed, short
        const char* fullVersion; // installed, "version build"
        const char* partNumber;
        int hardResetBefore;
        // False means that no image exists for the type. An image that merely does not list the
        // part number still gives true, with supports at 0 and an empty image name.
        bool result;
        int supports;
        const char* imageName;
        int hardReset;
    } const cases[] = {
        {"below the soft-reset threshold", MODULE_TYPE_ZV_FC, "1.30", "1.30 B0", "ab-123", 0, true,
         1, "zvfc.img", 1},
        {"above the threshold, older text", MODULE_TYPE_ZV_FC, "1.45", "1.45 B0", "CD-456", 0,
         true, 1, "zvfc.img", 0},
        {"installed version unknown", MODULE_TYPE_ZV_FC, "", "", "AB-123", 0, true, 1, "zvfc.img",
         0},
        {"installed text after the package's", MODULE_TYPE_ZV_FC2, "4.45", "4.45 2015", "FC2-1", 0,
         true, 1, "zvfc2.img", 1},
        {"installed text before the package's", MODULE_TYPE_ZV_FC2, "4.30", "4.30 2013", "FC2-1",
         0, true, 1, "zvfc2.img", 0},
        {"same text", MODULE_TYPE_ZV_FC2, "4.40", "4.40 2014", "FC2-1", 0, true, 1, "zvfc2.img", 0},
        {"package text is a prefix", MODULE_TYPE_ZV_FC2, "4.40", "4.40 20140", "FC2-1", 0, true, 1,
         "zvfc2.img", 1},
        {"no threshold: only the text", MODULE_TYPE_ZV_FC2, "1.00", "1.00 B", "FC2-1", 0, true, 1,
         "zvfc2.img", 0},
        {"part number not listed", MODULE_TYPE_ZV_FC, "1.45", "1.45 B0", "ZZ-999", 0, true, 0, "",
         0},
        {"part number longer", MODULE_TYPE_ZV_FC, "1.45", "1.45 B0", "AB-1234", 0, true, 0, "", 0},
        {"no image of the type", MODULE_TYPE_ZV_FC3, "1.00", "1.00 B", "AB-123", 0, false, 0, "",
         0},
        {"type out of range", MODULE_TYPE_NONE, "1.00", "1.00 B", "AB-123", 0, false, 0, "", 0},
        {"hard reset is never cleared", MODULE_TYPE_ZV_ENET, "4.00", "4.00 B1", "EN-1", 1, true, 1,
         "zvenet.img", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BayInfo_t bay;
        bay.moduleType = c.type;
        bay.firmwareRevision = c.revision;
        bay.firmwareVersion = c.fullVersion;
        bay.partNumber = c.partNumber;
        // Only the last case starts at 1. Its installed 4.00 B1 is older than the package's 4.10
        // B4 and gives no reason for a hard reset, so the final 1 can only be the earlier value
        // kept.
        bay.hardResetRequired = c.hardResetBefore;
        bay.packageSupportsModule = 1; // set to 0 first
        EXPECT_EQ(checkImageVersion(bay, images), c.result);
        EXPECT_EQ(bay.packageSupportsModule, c.supports);
        EXPECT_EQ(bay.packageImageName, c.imageName);
        EXPECT_EQ(bay.hardResetRequired, c.hardReset);
    }
}

TEST_F(PackagePolicy, UnknownModuleTypes)
{
    // Starts at a real entry, so the null expected after the first call proves that the failing
    // path clears the pointer.
    const ImageInfo* found = &images[0];
    EXPECT_EQ(getPackageImage(found, images, MODULE_TYPE_NONE), 17);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(getPackageImage(found, images, -1), 17);
    EXPECT_EQ(getPackageImage(found, images, MODULE_TYPE_ZV_FC), 0);
    EXPECT_EQ(found, &images[0]); // the first of two
    // A known type without an image is no error: the code is 0 and the pointer null. Callers must
    // therefore test the pointer as well as the code.
    EXPECT_EQ(getPackageImage(found, images, MODULE_TYPE_ZV_RACK), 0);
    EXPECT_EQ(found, nullptr);
    std::string text;
    // The version lookup reports the same bad type with a code of its own, 18 where
    // getPackageImage gives 17.
    EXPECT_EQ(getPackageImageVersion(text, MODULE_TYPE_NONE, images), 18);
    const std::string logged = log();
    EXPECT_NE(logged.find("Unsupported module type passed"), std::string::npos);
    EXPECT_NE(logged.find("Image not found"), std::string::npos);
}

// What the checkpoint rules read of a bay (the records themselves hold
// atomics and cannot be copied into a table).
struct Bay {
    int number;
    const char* fullVersion;
    int zvmMode = ZVM_MODE_BACKUP;
    // The tables below use 2 for a bay that counts as absent.
    int presence = 3;

    // Writes into a record the caller has made and sets just these four fields; the rest keep what
    // the record was constructed with.
    void fill(BayInfo_t& out) const
    {
        out.bayNumber = number;
        out.firmwareVersion = fullVersion;
        out.zvmMode = zvmMode;
        out.presence = presence;
    }
};

// The tables get their defaults from here, since all four values are passed on to Bay. A changed
// default in the struct alone would not reach them.
Bay bay(int number, const char* fullVersion, int zvmMode = ZVM_MODE_BACKUP, int presence = 3)
{
    return Bay{number, fullVersion, zvmMode, presence};
}

// These texts are searched for in the log word for word, so they must change together with the
// library's messages.
constexpr const char* noBackup = "No backup module present. Returning true for checkpoint validation";
constexpr const char* oldBackup = "Backup bay has version less than 3.00 and is not in Bay 1 or 2. "
                                  "Returning true for checkpoint validation";
constexpr const char* forced =
    "Force option specified to override checkpoint validation. Returning checkpoint valid";

// A backup older than 3.00 is exempt only above bay 2: 2.10 in bay 3 needs no check, 2.10 in bay 2
// does. The comparison is numeric, so 03.00 equals 3.00 and is not older. A version without a
// build part gives 1 and leaves the check needed, whereas a null record gives 1 with needed false.
TEST_F(PackagePolicy, BackupCheckpointRule)
{
    bool needed = true;
    EXPECT_EQ(isBackupCheckpointCheckNeeded(nullptr, needed), 1);
    EXPECT_FALSE(needed);
    struct Case {
        const char* name;
        Bay bay;
        int result;
        bool needed;
        const char* logged;
    } const cases[] = {
        {"absent", bay(2, "4.00 b", ZVM_MODE_BACKUP, 2), 0, false, noBackup},
        {"bay 2 with 2.10", bay(2, "2.10 b"), 0, true, nullptr},
        {"bay 3 with 2.10", bay(3, "2.10 b"), 0, false, oldBackup},
        {"bay 3 with 2.99", bay(3, "2.99 b"), 0, false, oldBackup},
        {"bay 3 with 3.00", bay(3, "3.00 b"), 0, true, nullptr},
        {"bay 3 with 03.00 (decimal)", bay(3, "03.00 b"), 0, true, nullptr},
        {"bay 3 without build", bay(3, "2.10"), 1, true, nullptr},
        {"bay 1 unreadable", bay(1, ""), 1, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case logs to its own file, so a line from an earlier case can neither satisfy nor
        // spoil the search below.
        getLogger()->setPath(dir_.file(std::string(c.name) + ".log"));
        BayInfo_t record;
        c.bay.fill(record);
        // Starting at true shows that false was really written; a case expecting true cannot tell
        // a written value from an untouched one.
        bool out = true;
        EXPECT_EQ(isBackupCheckpointCheckNeeded(&record, out), c.result);
        EXPECT_EQ(out, c.needed);
        const std::string text = tavu::test::readFile(dir_.file(std::string(c.name) + ".log"));
        if (c.logged != nullptr) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << text;
        } else {
            // Both exemption messages contain these words, so one search rules out either.
            EXPECT_EQ(text.find("Returning true"), std::string::npos) << text;
        }
    }
}

// The override is decided before the version is read: "4.00" without a build gives 1 on its own,
// but 0 with the override. A primary is checked only when any role is asked for, and even then an
// absent bay is not.
TEST_F(PackagePolicy, CheckpointCheckNeeded)
{
    struct Case {
        const char* name;
        Bay bay;
        unsigned flags;
        bool anyRole;
        int result;
        bool needed;
        bool forcedLine;
    } const cases[] = {
        {"backup", bay(1, "4.00 b"), 0, false, 0, true, false},
        {"backup, override", bay(1, "4.00 b"), FORCE_OVERRIDE_CHECKPOINT, false, 0, false, true},
        {"backup, other flags", bay(1, "4.00 b"), FORCE_VERSION | FORCE_HEALTH, false, 0, true,
         false},
        {"primary", bay(1, "4.00 b", ZVM_MODE_PRIMARY), 0, false, 0, false, false},
        {"primary, any role", bay(1, "4.00 b", ZVM_MODE_PRIMARY), 0, true, 0, true, false},
        {"old backup above bay 2", bay(5, "2.50 b"), 0, false, 0, false, false},
        {"absent", bay(1, "4.00 b", ZVM_MODE_BACKUP, 2), 0, true, 0, false, false},
        {"unreadable version", bay(1, "4.00"), 0, false, 1, true, false},
        {"unreadable version, override", bay(1, "4.00"), FORCE_OVERRIDE_CHECKPOINT, false, 0,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        getLogger()->setPath(dir_.file(std::string(c.name) + ".log"));
        BayInfo_t record;
        c.bay.fill(record);
        bool needed = true;
        EXPECT_EQ(isCheckpointCheckNeeded(record, c.flags, needed, c.anyRole), c.result);
        EXPECT_EQ(needed, c.needed);
        const std::string text = tavu::test::readFile(dir_.file(std::string(c.name) + ".log"));
        // Compares presence in both directions, so the forced line must also be missing wherever
        // the override flag is not set.
        EXPECT_EQ(text.find(forced) != std::string::npos, c.forcedLine) << text;
    }
}

// The Fibre Channel types never need this check here, and the others need it only with module
// information available. The checkpoint override does not switch it off; the skip flag does.
TEST_F(PackagePolicy, PreviousUpdateCheckNeeded)
{
    struct Case {
        int type;
        int infoAvailable;
        unsigned flags;
        bool needed;
    } const cases[] = {
        {MODULE_TYPE_ZV_ENET, 1, 0, true},
        {MODULE_TYPE_ZV_ENETFCOE, 1, 0, true},
        {MODULE_TYPE_ZV_RACK, 1, 0, true},
        {MODULE_TYPE_ZV_G2ENET, 1, 0, true},
        {MODULE_TYPE_ZV_G2ENETFCOE, 1, FORCE_OVERRIDE_CHECKPOINT, true},
        {MODULE_TYPE_ZV_FC, 1, 0, false},
        {MODULE_TYPE_ZV_FC2, 1, 0, false},
        {MODULE_TYPE_ZV_FC3, 1, 0, false},
        {MODULE_TYPE_ZV_ENET, 0, 0, false},
        {MODULE_TYPE_ZV_ENET, 1, FORCE_SKIP_PREVIOUS_UPDATE_CHECK, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.infoAvailable << " " << c.flags);
        BayInfo_t module;
        module.moduleType = c.type;
        module.moduleInfoAvailable = c.infoAvailable;
        EXPECT_EQ(isPreviousUpdateCheckNeeded(module, c.flags), c.needed);
    }
    // All cases share one log, and only the last row sets the skip flag, so this line must come
    // from that row.
    EXPECT_NE(log().find("Not checking previous update due to force parameter"),
              std::string::npos);
}

} // namespace
