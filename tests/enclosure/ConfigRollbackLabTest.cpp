// The copies of the domain configuration archive around an Ethernet
// activation, against the module farm's primary (bay 1) and backup (bay 2):
// the stale copy put back or left, the archive kept for a rollback under its
// version and serial (also in FIPS mode and without a partner), and the kept
// archive made active again on a rollback, with the failure codes and lines.
#include "ArchiveFixture.h"
#include "ConfigRollback.h"
#include "FarmControl.h"
#include "SshLab.h"
#include "Update/UpdateContext.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

namespace fs = std::filesystem;

constexpr const char* activePath = "/images/archives/zvmConfig.tgz";
constexpr const char* stalePath = "/images/archives/stale_zvmConfig.tgz";
constexpr const char* keptName = "zvmConfig-4.30-ABC1234.tgz";
constexpr std::int64_t archiveTime = 1700000123;

std::string archiveFile(const char* address, const std::string& name)
{
    return farmTreeFile(address, "/images/archives/" + name);
}

// The names in the module's archive directory.
std::vector<std::string> archiveNames(const char* address)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(farmTreeFile(address, "/images/archives"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

void setTime(const std::string& path, std::int64_t seconds)
{
    const auto stamp = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(stamp));
}

class ConfigRollbackLab : public ::testing::Test {
protected:
    void SetUp() override { clearArchives(); }
    void TearDown() override
    {
        farmControl({{"command", "clearModuleFaults"}});
        clearArchives();
    }

    static void clearArchives()
    {
        for (const char* address : {primaryAddress, backupAddress}) {
            for (const auto& entry :
                 fs::directory_iterator(farmTreeFile(address, "/images/archives"))) {
                fs::remove(entry.path());
            }
        }
    }
    // Writes distinct bytes for each file.
    std::vector<char> plant(const char* address, const std::string& name)
    {
        std::vector<char> bytes = randomBytes(256, ++seed_);
        writeBytes(archiveFile(address, name), bytes);
        return bytes;
    }
    void freshLog()
    {
        log_.reset();
        log_ = std::make_unique<LogCapture>();
    }

    EnclosureInfo_t& enclosure() { return *context_->enclosures[0]; }
    BayInfo_t& bay(int position) { return *enclosure().bays[static_cast<std::size_t>(position)]; }

    WorkDirectory work_;
    std::unique_ptr<LogCapture> log_ = std::make_unique<LogCapture>();
    std::unique_ptr<TavuContext> context_ = makeDomainContext();
    UpdateMonitorContext monitor_;
    std::uint32_t seed_ = 0;
};

} // namespace

TEST_F(ConfigRollbackLab, StaleArchiveIsPutBackOnlyWithTheOldTimeStamp)
{
    enum class Stale { missing, otherTime, sameTime };
    struct Case {
        const char* name;
        Stale stale;
        bool activePresent;
        std::int64_t checkpointTime;
        int result;
        const char* line;
        bool restored;
    };
    const Case cases[] = {
        {"no stale copy", Stale::missing, false, archiveTime, 0,
         "Stale config has a different timestamp then before, not restoring.", false},
        // Two missing time stamps are no match: there is nothing to put back.
        {"no stale copy, no time stamp before", Stale::missing, false, 0, 0,
         "Stale config has a different timestamp then before, not restoring.", false},
        {"other time stamp", Stale::otherTime, false, archiveTime, 0,
         "Stale config has a different timestamp then before, not restoring.", false},
        {"same time stamp", Stale::sameTime, false, archiveTime, 0, "Configuration Restored.",
         true},
        // The rename never overwrites the active archive.
        {"same time stamp, active archive there", Stale::sameTime, true, archiveTime, 123,
         "Could not restore Zevrin configuration.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        std::vector<char> stale;
        if (c.stale != Stale::missing) {
            stale = plant(primaryAddress, "stale_zvmConfig.tgz");
            setTime(farmTreeFile(primaryAddress, stalePath),
                    c.stale == Stale::sameTime ? archiveTime : archiveTime + 60);
        }
        const std::vector<char> active =
            c.activePresent ? plant(primaryAddress, "zvmConfig.tgz") : std::vector<char>{};
        bay(0).configArchiveTime = c.checkpointTime;

        EXPECT_EQ(restoreStaleConfig(bay(0)), c.result) << log_->text();
        EXPECT_EQ(log_->count(c.line), 1) << log_->text();
        EXPECT_EQ(log_->count("Moving stale config back to active"), c.stale == Stale::sameTime);
        if (c.restored) {
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), stale);
            EXPECT_FALSE(pathExists(farmTreeFile(primaryAddress, stalePath)));
        } else {
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, stalePath)), stale);
        }
    }
}

TEST_F(ConfigRollbackLab, StoreKeepsTheArchiveUnderVersionAndSerialOnBothModules)
{
    for (const bool fips : {false, true}) {
        SCOPED_TRACE(fips ? "FIPS mode: the partner copies its own archive" : "from the primary");
        clearArchives();
        freshLog();
        const std::vector<char> primaryActive = plant(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> backupActive = plant(backupAddress, "zvmConfig.tgz");
        const std::vector<char> stale = plant(primaryAddress, "stale_zvmConfig.tgz");
        (void)plant(primaryAddress, "zvmConfig-3.70-ABC1234.tgz");
        (void)plant(primaryAddress, "old_zvmConfig-1.tgz");
        (void)plant(backupAddress, "zvmConfig-4.10-XYZ9.tgz");
        bay(0).firmwareRevision = "4.30";
        bay(0).firmwareVersion = "4.30 2015-01-01";
        enclosure().serialNumber = "ABC1234";
        monitor_.fipsMode = fips;
        const nlohmann::json readFilter = {
            {"event", "sftp"}, {"operation", "read"}, {"path", activePath}};
        const auto primaryReads = farmSshEvents(primaryAddress, readFilter);

        ASSERT_EQ(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
        EXPECT_EQ(archiveNames(primaryAddress),
                  (std::vector<std::string>{"stale_zvmConfig.tgz", keptName, "zvmConfig.tgz"}));
        EXPECT_EQ(archiveNames(backupAddress),
                  (std::vector<std::string>{keptName, "zvmConfig.tgz"}));
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), primaryActive);
        EXPECT_EQ(readBytes(archiveFile(backupAddress, keptName)),
                  fips ? backupActive : primaryActive);
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, stalePath)), stale);
        // In FIPS mode nothing of the primary reaches the backup: the
        // primary's archive is read once, for its own copy.
        const std::size_t reads = primaryReads.size() + (fips ? 1U : 2U);
        EXPECT_EQ(farmSshEventsAtLeast(primaryAddress, readFilter, reads).size(), reads);
        EXPECT_TRUE(work_.leftovers().empty()) << "the local copy is removed";
        EXPECT_EQ(log_->count("Erron"), 0);
    }
}

TEST_F(ConfigRollbackLab, StoreWithoutAPartnerHandlesThePrimaryOnly)
{
    struct Case {
        const char* name;
        bool record;
        int presence;
        int power;
    };
    const Case cases[] = {
        {"empty bay", false, 3, 2},
        {"not present", true, 2, 2},
        {"powered off", true, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        context_ = makeDomainContext();
        const std::vector<char> active = plant(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> backupKept = plant(backupAddress, "zvmConfig-4.10-XYZ9.tgz");
        bay(0).firmwareRevision = "4.30";
        enclosure().serialNumber = "ABC1234";
        if (c.record) {
            bay(1).presence = c.presence;
            bay(1).powerState = c.power;
        } else {
            enclosure().bays[1].reset();
        }
        ASSERT_EQ(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), active);
        EXPECT_EQ(archiveNames(backupAddress), std::vector<std::string>{"zvmConfig-4.10-XYZ9.tgz"});
        EXPECT_EQ(readBytes(archiveFile(backupAddress, "zvmConfig-4.10-XYZ9.tgz")), backupKept);
    }
}

TEST_F(ConfigRollbackLab, StoreFailuresKeepTheirCodesAndLeaveNoLocalCopy)
{
    struct Case {
        const char* name;
        int primaryPosition;
        int partnerPosition;
        bool primaryActive;
        const char* version;
        bool refuseBackup;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"no primary position", -1, 0, true, "4.30", false, 4, "Invalid bay number: 0"},
        {"partner beyond bay 8", 0, 8, true, "4.30", false, 4, "Invalid bay number: 9"},
        // The kept copies go first: a failed copy leaves the module without.
        {"no active archive", 0, 1, false, "4.30", false, 46,
         "Erron in copying the zvmConfig for rollback downgrade"},
        // A version text from the module that would leave the directory.
        {"version with a path", 0, 1, true, "4.30/../../tmp/x", false, 1,
         "Erron in copying the zvmConfig for rollback downgrade"},
        {"partner refuses the login", 0, 1, true, "4.30", true, 55,
         "Error in deleting old backedup zvmConfig file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        if (c.primaryActive) {
            (void)plant(primaryAddress, "zvmConfig.tgz");
        }
        (void)plant(primaryAddress, "zvmConfig-3.70-ABC1234.tgz");
        bay(0).firmwareRevision = c.version;
        enclosure().serialNumber = "ABC1234";
        if (c.refuseBackup) {
            refuseNextLogin({backupAddress, "modpass2"});
        }
        EXPECT_EQ(storeRollbackConfig(monitor_, enclosure(), c.primaryPosition, c.partnerPosition),
                  c.result)
            << log_->text();
        EXPECT_GE(log_->count(c.line), 1) << log_->text();
        EXPECT_TRUE(work_.leftovers().empty());
        EXPECT_FALSE(pathExists(farmTreeFile(primaryAddress, "/tmp/x-ABC1234.tgz")));
        const bool started = c.result != 4;
        EXPECT_EQ(pathExists(archiveFile(primaryAddress, "zvmConfig-3.70-ABC1234.tgz")), !started)
            << "old kept copies are removed once the positions are valid";
        farmControl({{"command", "clearModuleFaults"}});
    }
}

TEST_F(ConfigRollbackLab, RestoreMakesTheLowerModulesKeptArchiveActive)
{
    struct Case {
        const char* name;
        int primaryPosition;
        int partnerPosition;
        const char* kept;
        bool higherPowered;
    };
    const Case cases[] = {
        {"primary in bay 1", 0, 1, keptName, true},
        {"primary in bay 2: bay 1 receives it", 1, 0, keptName, true},
        {"NO_SAFE kept", 0, 1, "zvmConfig-4.30-ABC1234-NO_SAFE.tgz", true},
        {"higher module powered off", 0, 1, keptName, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        context_ = makeDomainContext();
        (void)plant(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> kept = plant(primaryAddress, c.kept);
        const std::vector<char> backupActive = plant(backupAddress, "zvmConfig.tgz");
        const std::vector<char> backupKept = plant(backupAddress, keptName);
        bay(1).powerState = c.higherPowered ? 2 : 3;

        ASSERT_EQ(restoreRollbackConfig(enclosure(), c.primaryPosition, c.partnerPosition), 0)
            << log_->text();
        EXPECT_EQ(archiveNames(primaryAddress), std::vector<std::string>{"zvmConfig.tgz"});
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept);
        if (c.higherPowered) {
            EXPECT_TRUE(archiveNames(backupAddress).empty());
        } else {
            EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
            EXPECT_EQ(readBytes(archiveFile(backupAddress, keptName)), backupKept);
        }
    }
}

TEST_F(ConfigRollbackLab, RestoreWithoutAUsableKeptArchiveDeletesNothing)
{
    struct Case {
        const char* name;
        const char* kept; // null: none
        int primaryPosition;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"no kept archive", nullptr, 0, 7,
         "Failed to get the Rollback Checkpoint Version and Enclosure Serial Number from Primary "
         "module"},
        // The rebuilt name carries NO_SAFE in upper case only, and no other
        // third part.
        {"no_safe in another case", "zvmConfig-4.30-ABC1234-No_Safe.tgz", 0, 123,
         "Kept archive /images/archives/zvmConfig-4.30-ABC1234-NO_SAFE.tgz not found"},
        {"another third part", "zvmConfig-4.30-ABC1234-extra.tgz", 0, 123,
         "Kept archive /images/archives/zvmConfig-4.30-ABC1234.tgz not found"},
        {"invalid position", keptName, 8, 4, "Invalid bay number: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plant(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> backupActive = plant(backupAddress, "zvmConfig.tgz");
        if (c.kept != nullptr) {
            (void)plant(primaryAddress, c.kept);
        }
        EXPECT_EQ(restoreRollbackConfig(enclosure(), c.primaryPosition, 1), c.result)
            << log_->text();
        EXPECT_EQ(log_->count(c.line), 1) << log_->text();
        if (c.result == 123) {
            EXPECT_EQ(log_->count("Failed to Rename the zvmConfig.tgz on Primary"), 1);
        }
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
        EXPECT_EQ(log_->count("Deleting remote file"), 0);
    }
}

TEST_F(ConfigRollbackLab, RestoreFailureCodes)
{
    // The backup refuses its login: the kept archive was found and the
    // primary's active one deleted, the backup's delete fails.
    (void)plant(primaryAddress, "zvmConfig.tgz");
    (void)plant(primaryAddress, keptName);
    const std::vector<char> backupActive = plant(backupAddress, "zvmConfig.tgz");
    refuseNextLogin({backupAddress, "modpass2"});
    EXPECT_EQ(restoreRollbackConfig(enclosure(), 0, 1), 55) << log_->text();
    EXPECT_EQ(log_->count("Failed to deleted the old Zevrin configuration on Backup module"), 1);
    EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
}
