// The copies of the domain configuration archive around an Ethernet
// activation, against the module farm's primary (bay 1) and backup (bay 2):
// the stale copy put back or left, the archive kept for a rollback under its
// version and serial (also in FIPS mode and without a partner), the kept
// archive made active again on a rollback, and what the store leaves that
// shows an upgrade's split, with the failure codes and lines.
#include "ArchiveFixture.h"
#include "ConfigRollback.h"
#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/PairSplitProof.h"
#include "FarmControl.h"
#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/ModuleSftpSession.h"
#include "ModuleAccess/OutputBuffer.h"
#include "ModuleAccess/TavuSftp.h"
#include "ModuleAccess/TavuSsh.h"
#include "Operations/DomainInformation.h"
#include "Operations/ModuleUpdateInfo.h"
#include "Platform/Clock.h"
#include "SshLab.h"
#include "TavuNotice.h"
#include "Update/PairRoles.h"
#include "Update/UpdateContext.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

using namespace tavu::test;

namespace {

namespace fs = std::filesystem;

constexpr const char* activePath = "/images/archives/zvmConfig.tgz";
constexpr const char* stalePath = "/images/archives/stale_zvmConfig.tgz";
constexpr const char* keptName = "zvmConfig-4.30-ABC1234.tgz";
constexpr std::int64_t archiveTime = 1700000123;
constexpr const char* replacedName = "rollback_replaced_4.30-ABC1234.tgz";
constexpr const char* asideName = "rollback_aside.tgz";
// A module away for a count of the program's connections, not for a time
// (a timer of a loaded machine runs late): two, well inside the program's
// tries to reach it again; or more than all of them, until the test brings
// it back.
constexpr int awayForAMoment = 2;
constexpr int awayPastTheTries = 1000;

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

// Waits (bounded, about a minute) until the module takes a session again.
bool moduleBack(const char* address, const char* password)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        ModuleSftpSession session;
        if (session.open(address, SecureBuffer(password)) == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
}

// The module's SFTP server acts on it once it performed a rename of a path
// containing `match`: "cut" its connections, or take it "away" for
// `awayConnections` connections.
nlohmann::json afterRename(const char* match, const char* then, int awayConnections = 0)
{
    nlohmann::json fault = {{"command", "moduleFault"}, {"address", primaryAddress},
                            {"kind", "afterSftp"},      {"operation", "rename"},
                            {"match", match},           {"then", then}};
    if (awayConnections > 0) {
        fault["awayConnections"] = awayConnections;
    }
    return fault;
}

nlohmann::json faultActed(const char* then)
{
    return {{"event", "fault"}, {"kind", "afterSftp"}, {"then", then}};
}

void setTime(const std::string& path, std::int64_t seconds)
{
    const auto stamp = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(stamp));
}

// A row of a split proof's table: what is changed from the state the run
// left, and what the proof then says (`line` logged once, when given).
template <typename Change> struct SplitCase {
    const char* name;
    Change change;
    bool proven;
    const char* line;
};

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
    // A whole gzip-compressed tar of distinct content; `fillBytes` of random
    // content make it larger than a cut of the farm's granularity.
    std::vector<char> plantArchive(const char* address, const std::string& name,
                                   std::size_t fillBytes = 0)
    {
        ++seed_;
        const std::string tree = work_.parent() + "/tree-" + std::to_string(seed_);
        ArchiveTree records{{"ZvDomain/copy.dat", "copy " + std::to_string(seed_) + "\n"}};
        if (fillBytes > 0) {
            const std::vector<char> fill = randomBytes(fillBytes, seed_);
            records["ZvDomain/fill.dat"] = std::string(fill.begin(), fill.end());
        }
        makeArchive(records, tree, tree + ".tgz");
        std::vector<char> bytes = readBytes(tree + ".tgz");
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
    // A case of an update's start afresh: no archives, a new log and
    // context, and the primary's module (bay 1) running `runs` with
    // `staged` in place for its next reset and `alternate` its alternate
    // image, which the bay record has as the start read it.
    void startWithPrimaryOn(const char* runs, const char* staged, const char* alternate);
    // What each module of the pair holds at a rollback's case afresh (no
    // other archives, a new log and context): its active archive and its
    // copy kept for the older firmware.
    struct PairArchives {
        std::vector<char> active;
        std::vector<char> kept;
        std::vector<char> backupActive;
        std::vector<char> backupKept;
    };
    PairArchives startWithPairArchives()
    {
        clearArchives();
        freshLog();
        context_ = makeDomainContext();
        enclosure().serialNumber = "ABC1234";
        PairArchives planted;
        planted.active = plantArchive(primaryAddress, "zvmConfig.tgz");
        planted.kept = plantArchive(primaryAddress, keptName);
        planted.backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
        planted.backupKept = plantArchive(backupAddress, keptName);
        return planted;
    }

    // Reads the pair's proof of `split`: `proven` as expected, `line` (when
    // given) logged once, and the proof only reads: both modules keep what
    // they held, and nothing local stays.
    void expectSplitProof(PairSplit split, bool proven, const char* line)
    {
        const auto before = archiveNames(primaryAddress);
        const auto backupBefore = archiveNames(backupAddress);
        freshLog();
        EXPECT_EQ(readPairSplitProof(enclosure(), split), proven) << log_->text();
        if (line != nullptr) {
            EXPECT_EQ(log_->count(line), 1) << log_->text();
        }
        EXPECT_EQ(archiveNames(primaryAddress), before);
        EXPECT_EQ(archiveNames(backupAddress), backupBefore);
        EXPECT_TRUE(work_.leftovers().empty());
    }
    // Each row on a pair planted anew by `plant` (the state the run left),
    // then changed by `apply`, and the proof of `split` read.
    template <typename Change, std::size_t count, typename Plant, typename Apply>
    void expectSplitCases(PairSplit split, const SplitCase<Change> (&cases)[count],
                          const Plant& plant, const Apply& apply)
    {
        for (const SplitCase<Change>& c : cases) {
            SCOPED_TRACE(c.name);
            clearArchives();
            freshLog();
            plant();
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
            apply(c.change);
            expectSplitProof(split, c.proven, c.line);
        }
    }

    WorkDirectory work_;
    std::unique_ptr<LogCapture> log_ = std::make_unique<LogCapture>();
    std::unique_ptr<TavuContext> context_ = makeDomainContext();
    UpdateMonitorContext monitor_;
    std::uint32_t seed_ = 0;
};

// A restore taken up by the activation: restored, then finished;
// `higherKept` what the higher module keeps, for the operator.
int restoreAndFinish(EnclosureInfo_t& enclosure, int primaryPosition, int partnerPosition,
                     std::string& higherKept)
{
    RestoredArchive restored;
    const int result = restoreRollbackConfig(enclosure, primaryPosition, partnerPosition, restored);
    return result != 0 ? result : finishRollbackRestore(restored, higherKept);
}
int restoreAndFinish(EnclosureInfo_t& enclosure, int primaryPosition, int partnerPosition)
{
    std::string higherKept;
    return restoreAndFinish(enclosure, primaryPosition, partnerPosition, higherKept);
}

// The console notices given while it lives.
class NoticeCapture {
public:
    NoticeCapture()
    {
        setTavuNoticeSink([this](const std::string& line) { lines_.push_back(line); });
    }
    ~NoticeCapture() { setTavuNoticeSink(nullptr); }
    NoticeCapture(const NoticeCapture&) = delete;
    NoticeCapture& operator=(const NoticeCapture&) = delete;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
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
        const std::vector<char> primaryActive = plantArchive(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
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
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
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

TEST_F(ConfigRollbackLab, StoreFailuresKeepTheirCodesAndTheOlderCopies)
{
    enum class Active { whole, missing, truncated };
    struct Case {
        const char* name;
        int primaryPosition;
        int partnerPosition;
        Active active;
        const char* version;
        bool refuseBackup;
        int result;
        const char* line;
        // The primary's older kept copy gives way only to a whole new one.
        bool primaryOldKept;
    };
    const Case cases[] = {
        {"no primary position", -1, 0, Active::whole, "4.30", false, 4, "Invalid bay number: 0",
         true},
        {"partner beyond bay 8", 0, 8, Active::whole, "4.30", false, 4, "Invalid bay number: 9",
         true},
        {"no active archive", 0, 1, Active::missing, "4.30", false, 46,
         "Erron in copying the zvmConfig for rollback downgrade", true},
        // A damaged archive is not worth keeping in place of a good copy.
        {"active archive cut short", 0, 1, Active::truncated, "4.30", false, 1,
         "is no whole configuration archive", true},
        // A version text from the module that would leave the directory.
        {"version with a path", 0, 1, Active::whole, "4.30/../../tmp/x", false, 1,
         "Erron in copying the zvmConfig for rollback downgrade", true},
        {"partner refuses the login", 0, 1, Active::whole, "4.30", true, 55,
         "Erron in copying the zvmConfig for rollback downgrade", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        if (c.active != Active::missing) {
            std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
            if (c.active == Active::truncated) {
                active.resize(active.size() / 2);
                writeBytes(farmTreeFile(primaryAddress, activePath), active);
            }
        }
        const std::vector<char> oldKept = plant(primaryAddress, "zvmConfig-3.70-ABC1234.tgz");
        const std::vector<char> backupOldKept = plant(backupAddress, "zvmConfig-3.70-ABC1234.tgz");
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
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, "zvmConfig-3.70-ABC1234.tgz")),
                  c.primaryOldKept ? oldKept : std::vector<char>{});
        EXPECT_EQ(readBytes(archiveFile(backupAddress, "zvmConfig-3.70-ABC1234.tgz")),
                  backupOldKept);
        EXPECT_EQ(pathExists(archiveFile(primaryAddress, keptName)), !c.primaryOldKept);
        farmControl({{"command", "clearModuleFaults"}});
    }
}

// A copy that does not arrive whole never takes a kept copy's name, and the
// older kept copy stays; the journal shows that the fault met the upload.
TEST_F(ConfigRollbackLab, StoreWhoseUploadFailsKeepsTheOlderCopy)
{
    struct Case {
        const char* name;
        nlohmann::json fault;
        nlohmann::json acted; // the journal line that shows the fault at work
        // The new copy may have come in whole before the fault struck.
        bool mayComeIn;
    };
    const Case cases[] = {
        {"write refused",
         {{"kind", "sftpDeny"}, {"requests", "write"}, {"count", 20}},
         {{"event", "sftp"}, {"operation", "refused"}, {"request", "write"}},
         false},
        // Past the session start and the download, inside the upload.
        {"cut mid-upload",
         {{"kind", "drop"}, {"afterKiB", 24}, {"firstPast", true}},
         {{"event", "dropped"}},
         false},
        // The kept copy of the same name has just stepped aside for the new
        // one when the session is lost: it goes back under its name, unless
        // the new one was renamed in before the cut.
        {"cut as the kept copy of the name steps aside",
         {{"kind", "afterSftp"}, {"operation", "rename"}, {"match", keptName}, {"then", "cut"}},
         {{"event", "fault"}, {"kind", "afterSftp"}, {"then", "cut"}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz", 48 * 1024);
        const std::vector<char> oldKept = plant(primaryAddress, keptName);
        const std::vector<char> otherKept = plant(primaryAddress, "zvmConfig-3.70-ABC1234.tgz");
        bay(0).firmwareRevision = "4.30";
        enclosure().serialNumber = "ABC1234";
        bay(1).powerState = 3; // the primary alone
        const std::size_t actedBefore = farmSshEvents(primaryAddress, c.acted).size();
        nlohmann::json fault = c.fault;
        fault["command"] = "moduleFault";
        fault["address"] = primaryAddress;
        farmControl(fault);

        const int result = storeRollbackConfig(monitor_, enclosure(), 0, 1);
        EXPECT_GE(farmSshEventsAtLeast(primaryAddress, c.acted, actedBefore + 1).size(),
                  actedBefore + 1)
            << "the fault met the upload";
        const std::vector<char> kept = readBytes(archiveFile(primaryAddress, keptName));
        const bool cameIn = c.mayComeIn && kept == active;
        EXPECT_EQ(kept, cameIn ? active : oldKept);
        // A copy that came in whole may have been renamed in before the cut
        // reached the session: the store may then have succeeded.
        if (!cameIn) {
            EXPECT_NE(result, 0) << log_->text();
            EXPECT_EQ(log_->count("Erron in copying the zvmConfig for rollback downgrade"), 1);
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, "zvmConfig-3.70-ABC1234.tgz")),
                      otherKept);
        }
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
        EXPECT_TRUE(work_.leftovers().empty());
        farmControl({{"command", "clearModuleFaults"}});

        // The next store replaces both older copies with a whole one.
        ASSERT_EQ(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
        EXPECT_EQ(archiveNames(primaryAddress),
                  (std::vector<std::string>{keptName, "zvmConfig.tgz"}));
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), active);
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
        (void)plantArchive(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> kept = plantArchive(primaryAddress, c.kept);
        const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
        const std::vector<char> backupKept = plant(backupAddress, keptName);
        bay(1).powerState = c.higherPowered ? 2 : 3;

        ASSERT_EQ(restoreAndFinish(enclosure(), c.primaryPosition, c.partnerPosition), 0)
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
        bool cutShort;
        int primaryPosition;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {"no kept archive", nullptr, false, 0, 7,
         "Failed to get the Rollback Checkpoint Version and Enclosure Serial Number from Primary "
         "module"},
        // The rebuilt name carries NO_SAFE in upper case only, and no other
        // third part.
        {"no_safe in another case", "zvmConfig-4.30-ABC1234-No_Safe.tgz", false, 0, 123,
         "Kept archive /images/archives/zvmConfig-4.30-ABC1234-NO_SAFE.tgz not found"},
        {"another third part", "zvmConfig-4.30-ABC1234-extra.tgz", false, 0, 123,
         "Kept archive /images/archives/zvmConfig-4.30-ABC1234.tgz not found"},
        // A kept copy cut short would replace a whole archive with a broken one.
        {"kept copy cut short", keptName, true, 0, 123, "is no whole configuration archive"},
        {"invalid position", keptName, false, 8, 4, "Invalid bay number: 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
        std::vector<char> kept;
        if (c.kept != nullptr) {
            kept = plantArchive(primaryAddress, c.kept);
        }
        if (c.cutShort) {
            kept.resize(kept.size() - 20);
            writeBytes(archiveFile(primaryAddress, c.kept), kept);
        }
        EXPECT_EQ(restoreAndFinish(enclosure(), c.primaryPosition, 1), c.result) << log_->text();
        EXPECT_EQ(log_->count(c.line), 1) << log_->text();
        if (c.result == 123) {
            EXPECT_EQ(log_->count("Failed to Rename the zvmConfig.tgz on Primary"), 1);
        }
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
        if (c.kept != nullptr) {
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, c.kept)), kept);
        }
        EXPECT_EQ(log_->count("Deleting remote file"), 0);
        EXPECT_TRUE(work_.leftovers().empty());
    }
}

// A restore that the activation did not take up (the lowest bay never came
// up as the primary on it) is undone: both modules' archives are as they
// were before, byte for byte, and nothing stays aside.
TEST_F(ConfigRollbackLab, RestoreUndoneLeavesBothModulesAsBefore)
{
    struct Case {
        const char* name;
        bool lowerHadActive;
    };
    const Case cases[] = {
        {"the lower module had an active archive", true},
        {"the lower module had none", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        context_ = makeDomainContext();
        const std::vector<char> active =
            c.lowerHadActive ? plantArchive(primaryAddress, "zvmConfig.tgz") : std::vector<char>{};
        const std::vector<char> kept = plantArchive(primaryAddress, keptName);
        const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
        const std::vector<char> backupKept = plant(backupAddress, keptName);

        RestoredArchive restored;
        ASSERT_EQ(restoreRollbackConfig(enclosure(), 0, 1, restored), 0) << log_->text();
        // Until it is taken up, the restore keeps what undoes it.
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept);
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
        EXPECT_EQ(pathExists(archiveFile(primaryAddress, asideName)), c.lowerHadActive);

        std::string told;
        EXPECT_EQ(undoRollbackRestore(restored, told), 0) << log_->text();
        EXPECT_EQ(told, "");
        EXPECT_EQ(archiveNames(primaryAddress),
                  c.lowerHadActive ? (std::vector<std::string>{keptName, "zvmConfig.tgz"})
                                   : std::vector<std::string>{keptName});
        if (c.lowerHadActive) {
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
        }
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), kept);
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
        EXPECT_EQ(readBytes(archiveFile(backupAddress, keptName)), backupKept);
    }
}

// What the farm's module at `index` has staged for its next reset ("" none).
void setStaged(int index, const std::string& version)
{
    farmControl(
        {{"command", "set"},
         {"pointer", "/enclosures/0/modules/" + std::to_string(index) + "/cli/stagedVersion"},
         {"value", version}});
}

// A rollback that stops before the lowest bay's restart leaves each module
// of the pair the active archive of the firmware it boots next: the copy
// kept for the staged older image where one is staged (the archive from
// before aside, the kept copy kept), the archive from before otherwise.
// Only a lower module without the older image staged gets its archive from
// before back. A road that stopped before any restore (it failed, or was
// never tried) makes each staged module's kept copy active the same way.
// Every stopped rollback is told, one with nothing staged too. A lower
// module that cannot say what it boots next has nothing moved: after its
// restart it keeps the restored configuration, and is told so.
TEST_F(ConfigRollbackLab, AStoppedRollbackLeavesEachModuleTheArchiveOfWhatItBootsNext)
{
    struct Case {
        const char* name;
        bool lowerStaged;
        bool lowerRestarted; // and back on the firmware it ran before
        bool higherStaged;
        bool restored = true;
        bool lowerUnread = false; // the lower module refuses every login at the end
        // The run took both applies for failed (a progress read wrong), but
        // the modules have the image in place: what they say decides.
        bool appliesTakenForFailed = false;
        // The lower module's apply failed and left the marks of its
        // unfinished update; an odd-side module's the same: the next run
        // refuses each until it is reset, so the same round resets them.
        bool lowerMarks = false;
        bool oddSideMarks = false;
    };
    const Case cases[] = {
        {"both modules have the older image staged", true, false, true},
        {"only the lower module has it staged", true, false, false},
        {"the lower module's image did not apply", false, false, true},
        {"the lower module came back on its previous image", true, true, true},
        {"the lower module came back and cannot say what it boots next", true, true, true, true,
         true},
        {"no restore, both modules staged", true, false, true, false},
        // The next run's start check knows the archive set aside on the
        // higher module from its unfinished update.
        {"no restore, only the higher module staged", false, false, true, false},
        {"no restore, nothing staged", false, false, false, false},
        {"both applies taken for failed, both modules staged", true, false, true, true, false,
         true},
        {"the lower module's apply failed and left its marks", false, false, true, true, false,
         false, true},
        {"an odd-side module's apply failed and left its marks", true, false, true, true, false,
         false, false, true},
    };
    // The marks an apply that failed leaves behind it, on the module at
    // `address` (the module's own /tmp, which its reset clears).
    const auto marks = [](const char* address, bool left) {
        for (const char* word : {"checkpoint", "updating"}) {
            const std::filesystem::path path =
                farmTreeFile(address, std::string("/tmp/fwupdate-") + word);
            if (left) {
                std::filesystem::create_directories(path.parent_path());
                std::ofstream(path) << "";
            } else {
                std::filesystem::remove(path);
            }
        }
    };
    const char* oddSideAddress = "127.0.10.15";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PairArchives planted = startWithPairArchives();
        const std::vector<char>& active = planted.active;
        const std::vector<char>& kept = planted.kept;
        const std::vector<char>& backupActive = planted.backupActive;
        const std::vector<char>& backupKept = planted.backupKept;
        PairRoles roles;
        roles.rollbackRoad(enclosure(), 0, 1, "4.30");
        if (c.restored) {
            RestoredArchive restored;
            ASSERT_EQ(restoreRollbackConfig(enclosure(), 0, 1, restored), 0) << log_->text();
            roles.keepRollbackUndo(restored);
        }
        bay(0).imageApplied = c.lowerStaged && !c.appliesTakenForFailed;
        bay(0).rebooted = c.lowerRestarted;
        if (c.lowerRestarted) {
            roles.undoAfterRestart();
        }
        bay(1).imageApplied = c.higherStaged && !c.appliesTakenForFailed;
        // What the modules say of their next reset: the lower one's restart
        // took its image up.
        setStaged(0, c.lowerStaged && !c.lowerRestarted ? "4.30" : "");
        setStaged(1, c.higherStaged ? "4.30" : "");
        marks(primaryAddress, c.lowerMarks);
        marks(oddSideAddress, c.oddSideMarks);
        // The run selected the odd-side module; its apply failed.
        enclosure().bays[4]->toBeUpdated = c.oddSideMarks;
        const auto refusedLogins = [] {
            return farmSshEvents(primaryAddress, {{"event", "login"}, {"outcome", "refused"}})
                .size();
        };
        const std::size_t refusedBefore = refusedLogins();
        if (c.lowerUnread) {
            farmControl({{"command", "moduleFault"},
                         {"kind", "refuseLogin"},
                         {"address", primaryAddress},
                         {"count", 100}});
        }

        EXPECT_EQ(roles.takeBack(false), 0) << log_->text();
        farmControl({{"command", "clearModuleFaults"}});
        setStaged(0, "");
        setStaged(1, "");
        marks(primaryAddress, false);
        marks(oddSideAddress, false);
        EXPECT_EQ(refusedLogins() > refusedBefore, c.lowerUnread);

        const bool kept1 = c.lowerStaged && !c.lowerRestarted;
        // The higher module boots the older image at its next reset, however
        // the lower one ends.
        const bool kept2 = c.higherStaged;
        if (c.lowerUnread) {
            // Nothing moved: the restored copy stays active, the archive
            // from before the rollback aside.
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept);
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)), active);
        } else {
            EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept1 ? kept : active);
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), kept);
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)),
                      kept1 ? active : std::vector<char>{});
        }
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)),
                  kept2 ? backupKept : backupActive);
        EXPECT_EQ(readBytes(archiveFile(backupAddress, keptName)), backupKept);
        EXPECT_EQ(readBytes(archiveFile(backupAddress, asideName)),
                  kept2 ? backupActive : std::vector<char>{});
        const std::vector<std::string> errors = roles.runErrors();
        EXPECT_EQ(roles.runErrorResult(), 203);
        ASSERT_EQ(errors.size(), 1U);
        const auto runs = [](const BayInfo_t& bay) {
            const std::string& version =
                bay.firmwareVersion.empty() ? bay.firmwareRevision : bay.firmwareVersion;
            return version.empty() ? std::string(" runs a version that could not be read")
                                   : " runs " + version;
        };
        const std::string unfinished =
            "; nothing staged, but its update did not complete: the next run refuses it until "
            "it is reset";
        const auto told = [&unfinished](bool keptActive, bool unread = false,
                                        bool marked = false) -> std::string {
            if (unread) {
                return "; whether 4.30 is staged could not be confirmed";
            }
            if (marked) {
                return unfinished;
            }
            return keptActive ? "; 4.30 staged, its kept configuration active" : "; nothing staged";
        };
        std::string reset = kept1 || c.lowerMarks ? "ABC1234:1" : "";
        if (kept2) {
            reset += (reset.empty() ? "" : " and ") + std::string("ABC1234:2");
        }
        std::string oddSide;
        if (c.oddSideMarks) {
            oddSide = "\nABC1234:5" + runs(*enclosure().bays[4]) + unfinished;
            reset += (reset.empty() ? "" : " and ") + std::string("ABC1234:5");
        }
        const std::string headline =
            c.lowerRestarted
                ? stoppedAfterRestartHeadline("ABC1234:1", !c.lowerUnread)
                : "The rollback to 4.30 stopped at the preparation of the activations, before the "
                  "restart of ABC1234:1:";
        // With nothing staged there is no one to reset: the run again is
        // the whole step.
        const std::string next = reset.empty()
                                     ? "\nRun the update to 4.30 again."
                                     : "\nReset " + reset + ", then run the update to 4.30 again.";
        EXPECT_EQ(errors[0], headline + "\nABC1234:1" + runs(bay(0)) +
                                 told(kept1, c.lowerUnread, c.lowerMarks) + "\nABC1234:2" +
                                 runs(bay(1)) + told(kept2) + oddSide + next);
    }
}

// An undo that cannot reach the lower module tells the operator what stands
// where: the kept copy active, the archive from before the rollback aside.
TEST_F(ConfigRollbackLab, AnUndoThatCannotReachTheModuleSaysWhatStandsWhere)
{
    const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
    const std::vector<char> kept = plantArchive(primaryAddress, keptName);
    (void)plantArchive(backupAddress, "zvmConfig.tgz");
    RestoredArchive restored;
    ASSERT_EQ(restoreRollbackConfig(enclosure(), 0, 1, restored), 0) << log_->text();
    // The module hangs on a command of the test's own (new connections are
    // refused) until the test brings it back: it is away before the undo
    // starts, however long the undo's tries take.
    farmControl({{"command", "moduleFault"},
                 {"kind", "silent"},
                 {"address", primaryAddress},
                 {"match", "hang-here"}});
    // A loaded machine may not bring the command to the module before the
    // session's limit: it is sent again, with a longer one, until the
    // module took it (and so refuses the next session).
    bool hung = false;
    for (int attempt = 0; attempt < 4 && !hung; ++attempt) {
        TavuSsh ssh;
        if (ssh.createSession(primaryAddress, cliModuleUser, SecureBuffer("modpass1")) != 0) {
            break;
        }
        ssh.limitTo(tavu::platform::clock().now() + std::chrono::seconds(2 << attempt));
        OutputBuffer output;
        (void)ssh.execCommand("hang-here", &output);
        hung = !farmSshEvents(primaryAddress, {{"outcome", "silent"}}).empty();
    }
    ASSERT_FALSE(farmSshEventsAtLeast(primaryAddress, {{"outcome", "silent"}}, 1).empty());

    std::string told;
    EXPECT_EQ(undoRollbackRestore(restored, told), 123) << log_->text();
    const std::string expected =
        "The configuration archive of 127.0.10.11 could not be put back as it was before the "
        "rollback: the module could not be reached; its active archive is the kept copy, which "
        "belongs under /images/archives/zvmConfig-4.30-ABC1234.tgz, and the one from before the "
        "rollback is /images/archives/rollback_aside.tgz.";
    EXPECT_EQ(told, expected);
    EXPECT_EQ(log_->count("ERROR: " + expected), 1) << log_->text();
    farmControl({{"command", "moduleBack"}, {"address", primaryAddress}});
    ASSERT_TRUE(moduleBack(primaryAddress, "modpass1"));
    farmControl({{"command", "clearModuleFaults"}});
    EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept);
    EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)), active);
}

TEST_F(ConfigRollbackLab, RestoreClearsTheHigherModuleOnlyAfterTheLowerOnesRename)
{
    // The backup refuses its login once the kept archive is active on the
    // primary: its own archive stays, the failure is the backup's.
    (void)plantArchive(primaryAddress, "zvmConfig.tgz");
    const std::vector<char> kept = plantArchive(primaryAddress, keptName);
    const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
    refuseNextLogin({backupAddress, "modpass2"});
    std::string higherKept;
    EXPECT_EQ(restoreAndFinish(enclosure(), 0, 1, higherKept), 55) << log_->text();
    EXPECT_EQ(log_->count("Failed to deleted the old Zevrin configuration on Backup module"), 1);
    // What stays is read afresh, and told as it is.
    EXPECT_EQ(higherKept, "After the rollback the module 127.0.10.12 still keeps "
                          "/images/archives/zvmConfig.tgz.");
    EXPECT_EQ(log_->count("127.0.10.12 keeps /images/archives/zvmConfig.tgz after the rollback"),
              1);
    EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept);
    EXPECT_EQ(archiveNames(primaryAddress), std::vector<std::string>{"zvmConfig.tgz"});
    EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
}

// A rename that is refused, a session cut at the rename and a module lost
// once its archive stood aside: afterwards the lower module has an active
// archive, the old one or the kept one, and the higher module keeps its
// own unless the kept one came in. The journal shows each fault at work.
TEST_F(ConfigRollbackLab, RestoreThatCannotRenameLeavesAnActiveArchive)
{
    struct Case {
        const char* name;
        nlohmann::json fault;
        nlohmann::json acted;
        bool mayComeIn;   // the kept copy may have become active after all
        const char* line; // what the restore did about it (null: either way)
    };
    const Case cases[] = {
        {"rename refused",
         {{"kind", "sftpDeny"}, {"requests", "rename,posix-rename"}, {"count", 50}},
         {{"event", "sftp"}, {"operation", "refused"}, {"request", "rename"}},
         false,
         "The active configuration archive could not be moved aside; it stays"},
        {"session cut at the rename",
         {{"kind", "afterSftp"}, {"operation", "rename"}, {"match", keptName}, {"then", "cut"}},
         {{"event", "fault"}, {"kind", "afterSftp"}, {"then", "cut"}},
         true,
         nullptr},
        {"module lost after the move aside",
         {{"kind", "afterSftp"},
          {"operation", "rename"},
          {"match", activePath},
          {"then", "away"},
          {"awayConnections", awayForAMoment}},
         {{"event", "fault"}, {"kind", "afterSftp"}, {"then", "away"}},
         false,
         "The old configuration archive is back as /images/archives/zvmConfig.tgz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> kept = plantArchive(primaryAddress, keptName);
        const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
        const std::size_t actedBefore = farmSshEvents(primaryAddress, c.acted).size();
        nlohmann::json fault = c.fault;
        fault["command"] = "moduleFault";
        fault["address"] = primaryAddress;
        farmControl(fault);

        const int result = restoreAndFinish(enclosure(), 0, 1);
        EXPECT_GE(farmSshEventsAtLeast(primaryAddress, c.acted, actedBefore + 1).size(),
                  actedBefore + 1)
            << "the fault met the restore";
        const bool cameIn = result == 0;
        EXPECT_TRUE(cameIn ? c.mayComeIn : result == 123) << result << log_->text();
        if (c.line != nullptr) {
            EXPECT_EQ(log_->count(c.line), 1) << log_->text();
        }
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), cameIn ? kept : active)
            << log_->text();
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)),
                  cameIn ? std::vector<char>{} : kept);
        EXPECT_FALSE(pathExists(archiveFile(primaryAddress, "rollback_aside.tgz")));
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)),
                  cameIn ? std::vector<char>{} : backupActive);
        farmControl({{"command", "clearModuleFaults"}});
    }
}

// A session lost with the answer of one of the store's renames, or the
// module away for a moment right after one: the rename is looked at through
// a new session once the module is back, and the store goes on. The new
// copy ends under the kept name, nothing stays aside, and no line tells of
// a copy that could not be put back.
TEST_F(ConfigRollbackLab, StoreGoesOnThroughANewSessionWhenOneIsLost)
{
    struct Case {
        const char* name;
        const char* match;
        const char* then;
    };
    const Case cases[] = {
        {"module away once the kept copy of the name stepped aside", keptName, "away"},
        {"module away once the new copy was renamed in", "rollback_incoming", "away"},
        {"session cut once the new copy was renamed in", "rollback_incoming", "cut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
        (void)plant(primaryAddress, keptName);
        (void)plant(primaryAddress, "zvmConfig-3.70-ABC1234.tgz");
        bay(0).firmwareRevision = "4.30";
        enclosure().serialNumber = "ABC1234";
        bay(1).powerState = 3; // the primary alone
        const bool away = std::string(c.then) == "away";
        const std::size_t actedBefore = farmSshEvents(primaryAddress, faultActed(c.then)).size();
        farmControl(afterRename(c.match, c.then, away ? awayForAMoment : 0));

        EXPECT_EQ(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
        EXPECT_GE(farmSshEventsAtLeast(primaryAddress, faultActed(c.then), actedBefore + 1).size(),
                  actedBefore + 1)
            << "the fault met the store";
        EXPECT_EQ(archiveNames(primaryAddress),
                  (std::vector<std::string>{keptName, "zvmConfig.tgz"}));
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), active);
        EXPECT_EQ(log_->count("ERROR"), 0) << log_->text();
        EXPECT_EQ(log_->count("Erron"), 0) << log_->text();
        EXPECT_TRUE(work_.leftovers().empty());
        farmControl({{"command", "clearModuleFaults"}});
        ASSERT_TRUE(moduleBack(primaryAddress, "modpass1"));
    }
}

// A kept copy that a replacement cut off left aside (a store whose module
// stayed away past the put-back's tries leaves it so, where no lookup takes
// it for a kept copy) is finished by the next store first: back under its
// name, and then an older copy like any other, which only a whole new copy
// replaces.
TEST_F(ConfigRollbackLab, NextStoreFinishesAReplacementCutOffBefore)
{
    struct Case {
        const char* name;
        const char* aside;     // left by the replacement cut off
        const char* keptAgain; // its name again
        bool refuseUpload;
    };
    const Case cases[] = {
        {"the copy of this name aside", replacedName, keptName, false},
        {"a copy of another version aside", "rollback_replaced_3.70-ABC1234.tgz",
         "zvmConfig-3.70-ABC1234.tgz", false},
        {"a copy of another version aside, the upload refused",
         "rollback_replaced_3.70-ABC1234.tgz", "zvmConfig-3.70-ABC1234.tgz", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
        const std::vector<char> aside = plantArchive(primaryAddress, c.aside);
        bay(0).firmwareRevision = "4.30";
        enclosure().serialNumber = "ABC1234";
        bay(1).powerState = 3;
        const nlohmann::json refused = {
            {"event", "sftp"}, {"operation", "refused"}, {"request", "write"}};
        const std::size_t refusedBefore = farmSshEvents(primaryAddress, refused).size();
        if (c.refuseUpload) {
            farmControl({{"command", "moduleFault"},
                         {"address", primaryAddress},
                         {"kind", "sftpDeny"},
                         {"requests", "write"},
                         {"count", 20}});
        }

        const int result = storeRollbackConfig(monitor_, enclosure(), 0, 1);
        EXPECT_FALSE(pathExists(archiveFile(primaryAddress, c.aside))) << log_->text();
        if (c.refuseUpload) {
            EXPECT_NE(result, 0);
            EXPECT_GE(farmSshEventsAtLeast(primaryAddress, refused, refusedBefore + 1).size(),
                      refusedBefore + 1);
            EXPECT_EQ(archiveNames(primaryAddress),
                      (std::vector<std::string>{c.keptAgain, "zvmConfig.tgz"}));
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, c.keptAgain)), aside);
        } else {
            EXPECT_EQ(result, 0) << log_->text();
            EXPECT_EQ(archiveNames(primaryAddress),
                      (std::vector<std::string>{keptName, "zvmConfig.tgz"}));
            EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), active);
        }
        EXPECT_TRUE(work_.leftovers().empty());
        farmControl({{"command", "clearModuleFaults"}});
    }
}

// A restore whose lower module stays away past the put-back's tries leaves
// that module without an active archive, the old one aside. The start of
// the next update puts it back before anything reads the archive.
TEST_F(ConfigRollbackLab, ArchiveLeftAsideIsPutBackAtTheNextUpdatesStart)
{
    const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
    const std::vector<char> kept = plantArchive(primaryAddress, keptName);
    const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");
    const std::size_t actedBefore = farmSshEvents(primaryAddress, faultActed("away")).size();
    farmControl(afterRename(activePath, "away", awayPastTheTries));

    EXPECT_EQ(restoreAndFinish(enclosure(), 0, 1), 123) << log_->text();
    EXPECT_GE(farmSshEventsAtLeast(primaryAddress, faultActed("away"), actedBefore + 1).size(),
              actedBefore + 1);
    ASSERT_FALSE(pathExists(farmTreeFile(primaryAddress, activePath)));
    ASSERT_EQ(readBytes(archiveFile(primaryAddress, asideName)), active);
    farmControl({{"command", "moduleBack"}, {"address", primaryAddress}});
    ASSERT_TRUE(moduleBack(primaryAddress, "modpass1"));
    farmControl({{"command", "clearModuleFaults"}});
    freshLog();

    EXPECT_TRUE(settlePairArchivesAtStart(enclosure()).empty());
    EXPECT_EQ(log_->count("The old configuration archive is back as "
                          "/images/archives/zvmConfig.tgz on 127.0.10.11"),
              1)
        << log_->text();
    EXPECT_EQ(archiveNames(primaryAddress), (std::vector<std::string>{keptName, "zvmConfig.tgz"}));
    EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
    EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), kept);
    EXPECT_EQ(archiveNames(backupAddress), std::vector<std::string>{"zvmConfig.tgz"});
    EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
}

// What the farm's primary module (bay 1) runs, has staged for its next
// reset and shows as its alternate image.
void setPrimaryFirmware(const std::string& runs, const std::string& staged,
                        const std::string& alternate)
{
    const std::string module = "/enclosures/0/modules/0";
    farmControl({{"command", "set"}, {"pointer", module + "/firmwareVersion"}, {"value", runs}});
    farmControl(
        {{"command", "set"}, {"pointer", module + "/cli/stagedVersion"}, {"value", staged}});
    farmControl({{"command", "set"},
                 {"pointer", module + "/cli/altFirmwareVersion"},
                 {"value", alternate}});
}

void ConfigRollbackLab::startWithPrimaryOn(const char* runs, const char* staged,
                                           const char* alternate)
{
    clearArchives();
    freshLog();
    context_ = makeDomainContext();
    enclosure().serialNumber = "ABC1234";
    bay(0).firmwareRevision = runs;
    bay(0).altFirmwareRevision = alternate;
    setPrimaryFirmware(runs, staged, alternate);
}

// What the start of an update does with an archive aside on either module
// of the pair: it goes back where the module has no active archive; beside
// one, a copy of the active archive or of a kept copy goes, and any other
// stays (it may be the only configuration from before a rollback that
// stopped), which the operator is told and a rollback is refused for,
// unless the module says an image is in place for its next reset and its
// active archive is its copy kept for that image (what a stopped rollback
// leaves for the reset that boots it). A module that boots next the
// firmware it runs on its copy kept for other firmware gets the aside
// archive back. Its alternate image and markers say nothing of its next
// reset. A module that does not take part is not touched.
TEST_F(ConfigRollbackLab, UpdatesStartPutsBackOnlyAnArchiveMissingItsPlace)
{
    // What the aside copy holds beside the active archive; with
    // `activeKept`, the active archive holds the bytes of the copy kept for
    // 4.30.
    enum class Aside { alone, own, sameAsActive, sameAsKept };
    // What becomes of the aside archive beside the active one.
    enum class Then { stays, removed, putBack, known };
    struct Case {
        const char* name;
        const char* address;
        Aside aside;
        int backupPower;
        Then then;
        bool activeKept = false;
        // What the module says it runs and has in place for its next
        // reset (primary only), its alternate image, and whether an update
        // marker stands.
        const char* runs = "4.45";
        const char* staged = "";
        const char* alternate = "";
        bool marked = false;
    };
    const Case cases[] = {
        {"aside on the backup, no active archive", backupAddress, Aside::alone, 2, Then::putBack},
        {"aside beside an active archive", primaryAddress, Aside::own, 2, Then::stays},
        {"aside the same as the active archive", primaryAddress, Aside::sameAsActive, 2,
         Then::removed},
        {"aside the same as a kept copy", backupAddress, Aside::sameAsKept, 2, Then::removed},
        {"aside on a backup powered off", backupAddress, Aside::alone, 3, Then::stays},
        // A rollback that stopped before the module's restart left the copy
        // kept for 4.30 active for it; the module now runs 4.30.
        {"the module runs the firmware whose kept copy is active", primaryAddress, Aside::own, 2,
         Then::removed, true, "4.30"},
        // ... and with 4.45 in place for its next reset the aside archive
        // may be the configuration that reset boots.
        {"the module runs 4.30 on its copy, 4.45 staged", primaryAddress, Aside::own, 2,
         Then::stays, true, "4.30", "4.45"},
        // It boots 4.45 next on the copy kept for 4.30: whatever its
        // alternate image and markers, the archive of 4.45 goes back.
        {"the active archive is the copy kept for another firmware", primaryAddress, Aside::own, 2,
         Then::putBack, true},
        {"the copy kept for the alternate image active, an update marker, nothing staged",
         primaryAddress, Aside::own, 2, Then::putBack, true, "4.45", "", "4.30", true},
        // A rollback that stopped after the lowest bay's restart left the
        // copy kept for 4.30 active on the partner with 4.30 staged.
        {"the copy kept for the staged image active", primaryAddress, Aside::own, 2, Then::known,
         true, "4.45", "4.30", "4.30", true},
        {"the copy kept for the staged image active, the alternate image another", primaryAddress,
         Aside::own, 2, Then::known, true, "4.45", "4.30", "4.40", false},
        {"the copy kept for another image than the staged one active", primaryAddress, Aside::own,
         2, Then::stays, true, "4.45", "4.31", "4.31", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        context_ = makeDomainContext();
        bay(1).powerState = c.backupPower;
        enclosure().serialNumber = "ABC1234";
        bay(0).firmwareRevision = c.runs;
        bay(0).altFirmwareRevision = c.alternate;
        setPrimaryFirmware(c.runs, c.staged, c.alternate);
        const std::string marker = farmTreeFile(c.address, "/tmp/fwupdate-staged");
        if (c.marked) {
            writeBytes(marker, std::vector<char>(256, 0));
        }
        const std::vector<char> kept = plantArchive(c.address, keptName);
        std::vector<char> active;
        if (c.activeKept) {
            active = kept;
            writeBytes(farmTreeFile(c.address, activePath), active);
        } else if (c.aside != Aside::alone) {
            active = plantArchive(c.address, "zvmConfig.tgz");
        }
        std::vector<char> aside = c.aside == Aside::sameAsActive ? active
                                  : c.aside == Aside::sameAsKept ? kept
                                                                 : std::vector<char>{};
        if (aside.empty()) {
            aside = plantArchive(c.address, asideName);
        } else {
            writeBytes(archiveFile(c.address, asideName), aside);
        }

        const NoticeCapture notices;
        const std::vector<std::string> unsettled = settlePairArchivesAtStart(enclosure());
        const bool putBack = c.then == Then::putBack;
        EXPECT_EQ(readBytes(farmTreeFile(c.address, activePath)), putBack ? aside : active)
            << log_->text();
        EXPECT_EQ(readBytes(archiveFile(c.address, asideName)),
                  putBack || c.then == Then::removed ? std::vector<char>{} : aside)
            << log_->text();
        EXPECT_EQ(readBytes(archiveFile(c.address, keptName)), kept);
        const bool told = c.aside == Aside::own && (c.then == Then::stays || c.then == Then::known);
        std::vector<std::string> expected;
        if (told) {
            expected = {"WARNING: The module 127.0.10.11 keeps the configuration archive it had "
                        "before a rollback that did not finish as "
                        "/images/archives/rollback_aside.tgz beside its active archive; both are "
                        "kept."};
        } else if (putBack && c.aside == Aside::own) {
            expected = {"WARNING: The module 127.0.10.11 runs 4.45, which its next reset boots, "
                        "and its active archive was its copy kept for 4.30: its archive from "
                        "before the rollback that did not finish is its active archive again, "
                        "and the copy stays as /images/archives/" +
                        std::string(keptName) + "."};
        }
        EXPECT_EQ(notices.lines(), expected);
        EXPECT_EQ(unsettled, told && c.then == Then::stays ? std::vector<std::string>{c.address}
                                                           : std::vector<std::string>{});
        std::error_code ignored;
        fs::remove(marker, ignored);
    }
    setPrimaryFirmware("4.45", "", "");
}

// A module of the pair that a reset of its own (a hang that ended so) booted
// into the older image the stopped rollback staged on it, before the run
// restarted it, runs that firmware on the archive it had before the
// rollback. Whether it says so at the stop, or could not be reached then and
// says so once the take-back reached the pair, its copy kept for that
// firmware becomes its active archive for its next reset (the earlier one
// aside), and the account says what it runs on which configuration, the
// copy, and that its reset finishes it.
TEST_F(ConfigRollbackLab, AModuleThatBootedTheStagedImageOnItsOwnGetsItsKeptCopyAndIsTold)
{
    struct Case {
        const char* name;
        bool unreadAtTheStop;
    };
    const Case cases[] = {
        {"it says so at the stop", false},
        {"it could not be reached at the stop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PairArchives planted = startWithPairArchives();
        const std::vector<char>& active = planted.active;
        const std::vector<char>& kept = planted.kept;
        const std::vector<char>& backupActive = planted.backupActive;
        const std::vector<char>& backupKept = planted.backupKept;
        PairRoles roles;
        roles.rollbackRoad(enclosure(), 0, 1, "4.30");
        // The records as the run read them; the lower module now runs the
        // image the run applied to it, with nothing staged.
        bay(0).firmwareVersion = "4.45 2026-01-05";
        bay(0).imageApplied = true;
        bay(1).imageApplied = true;
        setPrimaryFirmware("4.30", "", "4.45");
        setStaged(1, "4.30");
        if (c.unreadAtTheStop) {
            // The stop's reading, and no later login (a refused login is
            // not tried again).
            farmControl({{"command", "moduleFault"},
                         {"kind", "refuseLogin"},
                         {"address", primaryAddress},
                         {"count", 1}});
        }

        EXPECT_EQ(roles.takeBack(false), 0) << log_->text();
        farmControl({{"command", "clearModuleFaults"}});
        setPrimaryFirmware("4.45", "", "");
        setStaged(1, "");

        // The fault acted: the stop could not read the module.
        EXPECT_EQ(log_->text().find("127.0.10.11: the module could not be reached") !=
                      std::string::npos,
                  c.unreadAtTheStop);
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), kept) << log_->text();
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), kept);
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)), active);
        EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupKept);
        EXPECT_EQ(readBytes(archiveFile(backupAddress, asideName)), backupActive);
        const std::vector<std::string> errors = roles.runErrors();
        ASSERT_EQ(errors.size(), 1U);
        // The fixture's backup record shows no version.
        ASSERT_TRUE(bay(1).firmwareVersion.empty() && bay(1).firmwareRevision.empty());
        EXPECT_EQ(errors[0],
                  "The rollback to 4.30 stopped at the preparation of the activations, before the "
                  "restart of ABC1234:1:\n"
                  "ABC1234:1 runs 4.30, which it booted without the run's restart on the "
                  "configuration archive it had on 4.45 before the rollback: its domain manager "
                  "runs that configuration until its next reset; its copy kept for 4.30, "
                  "/images/archives/zvmConfig-4.30-ABC1234.tgz, is now its active archive\n"
                  "ABC1234:2 runs a version that could not be read; 4.30 staged, its kept "
                  "configuration active\n"
                  "Reset ABC1234:1 and ABC1234:2, then run the update to 4.30 again.");
    }
}

// A rollback that stopped while the lower module could not make its copy
// kept for the staged older image active (away, or refusing, then) leaves
// it to boot that image on the newer configuration at the reset the
// operator is asked for. The next update's start makes that copy active,
// and only for that: an older image in place for the module's next reset
// as the module states it, a copy kept for it, and an active archive that
// is not it. The alternate image the start read says nothing about the
// next reset: after an earlier upgrade from 4.40 the module may still show
// 4.40 there with 4.50 staged, and its copy kept for 4.40 must stay where
// it is. A module that cannot be asked is left as it is, and the console
// says so.
TEST_F(ConfigRollbackLab, UpdatesStartMakesTheCopyKeptForAStagedOlderImageActive)
{
    struct Case {
        const char* name;
        const char* runs;
        // The image in place for the module's next reset; "" none.
        const char* staged;
        const char* alternate;
        // The update's marker that stands, if any.
        const char* marker;
        // The version of the copy the module keeps.
        const char* kept;
        bool activeKept;
        bool refuseLogins;
        bool made;
    };
    const Case cases[] = {
        {"4.30 staged by a rollback that stopped", "4.45", "4.30", "4.30", "updated", "4.30", false,
         false, true},
        {"4.30 staged, the alternate image showing another", "4.45", "4.30", "4.40", "updated",
         "4.30", false, false, true},
        // The checkpoint's marker is written before the image goes on.
        {"an update cut at its checkpoint", "4.45", "", "4.30", "checkpoint", "4.30", false, false,
         false},
        {"no update marker: nothing staged", "4.45", "", "4.30", nullptr, "4.30", false, false,
         false},
        // The alternate image is the one the module ran before; the update
        // that was cut never applied, so a reset boots 4.45 again.
        {"an update cut before its apply", "4.45", "", "4.30", "staged", "4.30", false, false,
         false},
        {"the copy kept for 4.30 already active", "4.45", "4.30", "4.30", "updated", "4.30", true,
         false, false},
        {"an upgrade to 4.30 staged", "4.20", "4.30", "4.30", "updated", "4.30", false, false,
         false},
        {"no copy kept for the staged 4.31", "4.45", "4.31", "4.31", "updated", "4.30", false,
         false, false},
        // A pair upgraded once before by the program, whose next upgrade
        // stopped after the apply.
        {"4.50 staged after an upgrade from 4.40", "4.45", "4.50", "4.40", "updated", "4.40", false,
         false, false},
        {"a module that cannot be asked", "4.45", "4.30", "4.30", "updated", "4.30", false, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithPrimaryOn(c.runs, c.staged, c.alternate);
        const std::string marker = farmTreeFile(
            primaryAddress, "/tmp/fwupdate-" + std::string(c.marker ? c.marker : "none"));
        if (c.marker != nullptr) {
            writeBytes(marker, std::vector<char>(256, 0));
        }
        const std::string kept = std::string("zvmConfig-") + c.kept + "-ABC1234.tgz";
        const std::vector<char> keptBytes = plantArchive(primaryAddress, kept);
        std::vector<char> active = keptBytes;
        if (c.activeKept) {
            writeBytes(farmTreeFile(primaryAddress, activePath), active);
        } else {
            active = plantArchive(primaryAddress, "zvmConfig.tgz");
        }
        if (c.refuseLogins) {
            farmControl({{"command", "moduleFault"},
                         {"kind", "refuseLogin"},
                         {"address", primaryAddress},
                         {"count", 100}});
        }

        const NoticeCapture notices;
        (void)settlePairArchivesAtStart(enclosure());
        farmControl({{"command", "clearModuleFaults"}});
        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), c.made ? keptBytes : active)
            << log_->text();
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)),
                  c.made ? active : std::vector<char>{});
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, kept)), keptBytes);
        std::vector<std::string> expected;
        if (c.made) {
            expected = {"WARNING: The module 127.0.10.11 has 4.30 staged by an update that did "
                        "not finish: its copy kept for 4.30 is now its active archive, for the "
                        "reset that boots that firmware, and its earlier archive stays as "
                        "/images/archives/rollback_aside.tgz."};
        } else if (c.refuseLogins) {
            expected = {"WARNING: The module 127.0.10.11 could not say which firmware its next "
                        "reset boots (the module could not be reached): its configuration "
                        "archives are left as they are."};
        }
        EXPECT_EQ(notices.lines(), expected);
        std::error_code ignored;
        fs::remove(marker, ignored);
    }
    setPrimaryFirmware("4.45", "", "");
}

// A rollback stopped with 4.40 staged leaves each module of the pair its
// copy kept for 4.40 active and its archive of 4.45 aside. When the
// operator's reset then boots the firmware the module ran (the staged image
// did not boot), the module runs 4.45 on the configuration kept for 4.40:
// the start of the next update puts its archive from before the rollback
// back (the copy stays kept), so that it no longer stops every run. While
// 4.40 is still staged, or once the module runs 4.40, that copy stays
// active.
TEST_F(ConfigRollbackLab, UpdatesStartGivesBackTheArchiveOfTheFirmwareTheModuleBootsNext)
{
    const std::string kept = "zvmConfig-4.40-ABC1234.tgz";
    struct Case {
        const char* name;
        const char* runs;
        const char* staged;
        bool putBack;
        bool asideStays;
    };
    const Case cases[] = {
        {"a reset booted 4.45 again", "4.45", "", true, false},
        {"4.40 still staged", "4.45", "4.40", false, true},
        // The aside archive goes as the module runs 4.40 on its copy.
        {"a reset booted 4.40", "4.40", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startWithPrimaryOn(c.runs, c.staged, "4.40");
        const std::string marker = farmTreeFile(primaryAddress, "/tmp/fwupdate-updated");
        if (*c.staged != '\0') {
            writeBytes(marker, std::vector<char>(256, 0));
        }
        const std::vector<char> keptBytes = plantArchive(primaryAddress, kept);
        writeBytes(farmTreeFile(primaryAddress, activePath), keptBytes);
        const std::vector<char> aside = plantArchive(primaryAddress, asideName);

        const NoticeCapture notices;
        const std::vector<std::string> unsettled = settlePairArchivesAtStart(enclosure());

        EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)),
                  c.putBack ? aside : keptBytes)
            << log_->text();
        EXPECT_EQ(readBytes(archiveFile(primaryAddress, kept)), keptBytes);
        EXPECT_EQ(pathExists(archiveFile(primaryAddress, asideName)), c.asideStays);
        // A rollback is refused for none of them.
        EXPECT_TRUE(unsettled.empty());
        if (c.putBack) {
            EXPECT_EQ(notices.lines(),
                      std::vector<std::string>{
                          "WARNING: The module 127.0.10.11 runs 4.45, which its next reset "
                          "boots, and its active archive was its copy kept for 4.40: its archive "
                          "from before the rollback that did not finish is its active archive "
                          "again, and the copy stays as "
                          "/images/archives/zvmConfig-4.40-ABC1234.tgz."});
        }
        std::error_code ignored;
        fs::remove(marker, ignored);
    }
    setPrimaryFirmware("4.45", "", "");
}

// A run stopped after the lowest bay's restart leaves that module with the
// restored archive active and its archive from before aside, which may be
// the only configuration of that firmware. A later restore keeps both and
// moves nothing, whatever it would restore.
TEST_F(ConfigRollbackLab, RestoreBesideAnArchiveLeftAsideMovesNothing)
{
    const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
    const std::vector<char> aside = plantArchive(primaryAddress, asideName);
    const std::vector<char> kept = plantArchive(primaryAddress, keptName);
    const std::vector<char> backupActive = plantArchive(backupAddress, "zvmConfig.tgz");

    EXPECT_EQ(restoreAndFinish(enclosure(), 0, 1), 123) << log_->text();
    EXPECT_EQ(archiveNames(primaryAddress),
              (std::vector<std::string>{asideName, keptName, "zvmConfig.tgz"}));
    EXPECT_EQ(readBytes(farmTreeFile(primaryAddress, activePath)), active);
    EXPECT_EQ(readBytes(archiveFile(primaryAddress, asideName)), aside);
    EXPECT_EQ(readBytes(archiveFile(primaryAddress, keptName)), kept);
    EXPECT_EQ(readBytes(farmTreeFile(backupAddress, activePath)), backupActive);
    EXPECT_EQ(log_->count("127.0.10.11 keeps /images/archives/rollback_aside.tgz from an earlier "
                          "rollback beside its active archive"),
              1)
        << log_->text();
}

// An upgrade stopped between the backup's restart and the failover: only
// the pair as the run's store left it, the backup (and the primary, unless
// the run could not reach it) keeping the copy of the primary's active
// archive under the primary's version and on those very bytes, shows that
// split; every other state of the two modules does not.
TEST_F(ConfigRollbackLab, AnUpgradesSplitIsShownOnlyByWhatItsStoreLeft)
{
    enum class Change {
        none,
        backupActiveOlder,
        primaryActiveChanged,
        backupCopyMissing,
        primaryCopyMissing,
        primaryCopyMissingBackupOlder,
        primaryCopyOfAnotherConfiguration,
        copiesCutShort,
        primaryOnAnotherVersion,
        backupPoweredOff,
    };
    const SplitCase<Change> cases[] = {
        {"as the store left it", Change::none, true, "the split of an upgrade from 4.30"},
        {"the backup on an older configuration", Change::backupActiveOlder, false,
         "differ from 127.0.10.11's active archive"},
        {"the primary's configuration changed since", Change::primaryActiveChanged, false,
         "differ from 127.0.10.11's active archive"},
        {"no copy on the backup", Change::backupCopyMissing, false,
         "/images/archives/zvmConfig-4.30-ABC1234.tgz could not be read on 127.0.10.12"},
        {"no copy on the primary", Change::primaryCopyMissing, true,
         "127.0.10.12 keeps /images/archives/zvmConfig-4.30-ABC1234.tgz, and both modules run "
         "on its bytes: the split of an upgrade from 4.30"},
        {"no copy on the primary, the backup on an older configuration",
         Change::primaryCopyMissingBackupOlder, false, "differ from 127.0.10.11's active archive"},
        {"the primary's copy of another configuration", Change::primaryCopyOfAnotherConfiguration,
         false, "differ from 127.0.10.11's active archive"},
        {"both copies cut short alike", Change::copiesCutShort, false,
         "is no whole configuration archive"},
        {"the copies kept for another version", Change::primaryOnAnotherVersion, false,
         "/images/archives/zvmConfig-4.31-ABC1234.tgz could not be read on 127.0.10.12"},
        {"the backup powered off", Change::backupPoweredOff, false, nullptr},
    };
    std::vector<char> active;
    const auto plant = [this, &active] {
        active = plantArchive(primaryAddress, "zvmConfig.tgz");
        writeBytes(archiveFile(backupAddress, "zvmConfig.tgz"), active);
        bay(0).firmwareRevision = "4.30";
        bay(1).powerState = powerOn;
        enclosure().serialNumber = "ABC1234";
        ASSERT_EQ(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
    };
    const auto apply = [this, &active](Change change) {
        std::vector<char> cut(active.begin(), active.begin() + active.size() / 2);
        switch (change) {
        case Change::none:
            break;
        case Change::backupActiveOlder:
            (void)plantArchive(backupAddress, "zvmConfig.tgz");
            break;
        case Change::primaryActiveChanged:
            (void)plantArchive(primaryAddress, "zvmConfig.tgz");
            break;
        case Change::backupCopyMissing:
            fs::remove(archiveFile(backupAddress, keptName));
            break;
        case Change::primaryCopyMissing:
            fs::remove(archiveFile(primaryAddress, keptName));
            break;
        case Change::primaryCopyMissingBackupOlder:
            fs::remove(archiveFile(primaryAddress, keptName));
            (void)plantArchive(backupAddress, "zvmConfig.tgz");
            break;
        case Change::primaryCopyOfAnotherConfiguration:
            (void)plantArchive(primaryAddress, keptName);
            break;
        case Change::copiesCutShort:
            for (const char* address : {primaryAddress, backupAddress}) {
                writeBytes(archiveFile(address, keptName), cut);
                writeBytes(archiveFile(address, "zvmConfig.tgz"), cut);
            }
            break;
        case Change::primaryOnAnotherVersion:
            bay(0).firmwareRevision = "4.31";
            break;
        case Change::backupPoweredOff:
            bay(1).powerState = 1;
            break;
        }
    };
    expectSplitCases(PairSplit::upgrade, cases, plant, apply);
}

// An upgrade that stops with the image staged on the backup alone while
// the primary does not answer (hung on its own apply) cannot keep the copy
// on the primary: the backup keeps its own archive as that copy, which is
// the primary's configuration, and that shows the split its reset leaves.
TEST_F(ConfigRollbackLab, TheBackupsOwnCopyShowsTheSplitWhenThePrimaryCouldNotBeReached)
{
    const std::vector<char> active = plantArchive(primaryAddress, "zvmConfig.tgz");
    writeBytes(archiveFile(backupAddress, "zvmConfig.tgz"), active);
    bay(0).firmwareRevision = "4.30";
    bay(1).powerState = powerOn;
    enclosure().serialNumber = "ABC1234";
    const std::string reachable = bay(0).moduleAddress;
    // Nothing listens there: the primary does not answer.
    bay(0).moduleAddress = "127.0.10.99";
    EXPECT_NE(storeRollbackConfig(monitor_, enclosure(), 0, 1), 0) << log_->text();
    EXPECT_EQ(keepOwnRollbackCopy(enclosure(), 0, 1), 0) << log_->text();
    bay(0).moduleAddress = reachable;
    EXPECT_EQ(archiveNames(primaryAddress), (std::vector<std::string>{"zvmConfig.tgz"}));
    EXPECT_EQ(readBytes(archiveFile(backupAddress, keptName)), active);
    expectSplitProof(PairSplit::upgrade, true,
                     "127.0.10.12 keeps /images/archives/zvmConfig-4.30-ABC1234.tgz, and both "
                     "modules run on its bytes: the split of an upgrade from 4.30");
}

// A rollback stopped once its older firmware runs on the backup: only a
// backup whose active archive holds the very bytes the primary keeps for
// the backup's firmware shows that split. A backup that reached the older
// version with a configuration of its own (the primary's archive, any
// other) does not, nor a copy that is missing, not whole, or kept for
// another version.
TEST_F(ConfigRollbackLab, ARollbacksSplitIsShownOnlyByTheBackupOnTheKeptCopy)
{
    enum class Change {
        none,
        backupOnPrimarysArchive,
        primaryCopyMissing,
        backupActiveMissing,
        bothCutShort,
        backupOnAnotherVersion,
        backupPoweredOff,
    };
    const SplitCase<Change> cases[] = {
        {"the backup on the kept copy", Change::none, true, "the split of a rollback to 4.30"},
        {"the backup on the primary's archive", Change::backupOnPrimarysArchive, false,
         "The active archive of 127.0.10.12 differs from "
         "/images/archives/zvmConfig-4.30-ABC1234.tgz on 127.0.10.11"},
        {"no kept copy on the primary", Change::primaryCopyMissing, false,
         "/images/archives/zvmConfig-4.30-ABC1234.tgz could not be read on 127.0.10.11"},
        {"no active archive on the backup", Change::backupActiveMissing, false,
         "/images/archives/zvmConfig.tgz could not be read on 127.0.10.12"},
        {"both cut short alike", Change::bothCutShort, false, "is no whole configuration archive"},
        {"the backup on another older version", Change::backupOnAnotherVersion, false,
         "/images/archives/zvmConfig-4.31-ABC1234.tgz could not be read on 127.0.10.11"},
        {"the backup powered off", Change::backupPoweredOff, false, nullptr},
    };
    std::vector<char> primaryActive;
    std::vector<char> kept;
    const auto plant = [this, &primaryActive, &kept] {
        primaryActive = plantArchive(primaryAddress, "zvmConfig.tgz");
        kept = plantArchive(primaryAddress, keptName);
        writeBytes(archiveFile(backupAddress, "zvmConfig.tgz"), kept);
        writeBytes(archiveFile(backupAddress, keptName), kept);
        bay(0).firmwareRevision = "4.45";
        bay(1).firmwareRevision = "4.30";
        bay(1).powerState = powerOn;
        enclosure().serialNumber = "ABC1234";
    };
    const auto apply = [this, &primaryActive, &kept](Change change) {
        switch (change) {
        case Change::none:
            break;
        case Change::backupOnPrimarysArchive:
            writeBytes(archiveFile(backupAddress, "zvmConfig.tgz"), primaryActive);
            break;
        case Change::primaryCopyMissing:
            fs::remove(archiveFile(primaryAddress, keptName));
            break;
        case Change::backupActiveMissing:
            fs::remove(archiveFile(backupAddress, "zvmConfig.tgz"));
            break;
        case Change::bothCutShort: {
            const std::vector<char> cut(kept.begin(), kept.begin() + kept.size() / 2);
            writeBytes(archiveFile(primaryAddress, keptName), cut);
            writeBytes(archiveFile(backupAddress, "zvmConfig.tgz"), cut);
            break;
        }
        case Change::backupOnAnotherVersion:
            bay(1).firmwareRevision = "4.31";
            break;
        case Change::backupPoweredOff:
            bay(1).powerState = 1;
            break;
        }
    };
    expectSplitCases(PairSplit::rollback, cases, plant, apply);
}

// A rollback's kept copies are read whole before any image goes on: a copy
// the road would make active that is cut short refuses the rollback (234)
// with a line naming the module and the file, and the partner's whole copy
// where there is one; the modules keep every file as it was.
TEST_F(ConfigRollbackLab, ARollbackWhoseKeptCopyIsNotWholeIsRefusedBeforeAnyImage)
{
    constexpr const char* otherKept = "zvmConfig-4.20-ABC1234.tgz";
    const std::string keptPath = std::string("/images/archives/") + keptName;
    const std::string cutOnPrimary = "ERROR: The rollback cannot go on: the module 127.0.10.11 "
                                     "keeps " +
                                     keptPath +
                                     ", the configuration kept for 4.30, and it is not a whole "
                                     "archive.";
    const std::string cutOnBackup = "ERROR: The rollback cannot go on: the module 127.0.10.12 "
                                    "keeps " +
                                    keptPath +
                                    ", the configuration kept for 4.30, and it is not a whole "
                                    "archive.";
    struct Case {
        const char* name;
        const char* primaryKept; // null: none
        bool primaryCut;
        const char* backupKept; // null: none
        bool backupCut;
        int result;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"both whole", keptName, false, keptName, false, 0, {}},
        {"the lower module's copy cut short, the partner's whole",
         keptName,
         true,
         keptName,
         false,
         234,
         {cutOnPrimary + " The module 127.0.10.12 keeps a whole copy of it as " + keptPath + "."}},
        {"the lower module's copy cut short, the partner keeps none",
         keptName,
         true,
         nullptr,
         false,
         234,
         {cutOnPrimary}},
        {"the higher module's copy cut short",
         keptName,
         false,
         keptName,
         true,
         234,
         {cutOnBackup + " The module 127.0.10.11 keeps a whole copy of it as " + keptPath + "."}},
        {"both cut short", keptName, true, keptName, true, 234, {cutOnPrimary, cutOnBackup}},
        // The road never makes the higher module's copy of other firmware
        // active.
        {"the higher module's cut copy kept for other firmware",
         keptName,
         false,
         otherKept,
         true,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        (void)plantArchive(primaryAddress, "zvmConfig.tgz");
        (void)plantArchive(backupAddress, "zvmConfig.tgz");
        for (const auto& [address, name, cut] :
             {std::tuple{primaryAddress, c.primaryKept, c.primaryCut},
              std::tuple{backupAddress, c.backupKept, c.backupCut}}) {
            if (name == nullptr) {
                continue;
            }
            std::vector<char> bytes = plantArchive(address, name);
            if (cut) {
                bytes.resize(bytes.size() - 20);
                writeBytes(archiveFile(address, name), bytes);
            }
        }
        const auto primaryBefore = archiveNames(primaryAddress);
        const auto backupBefore = archiveNames(backupAddress);
        context_->rollbackVersion = "4.30";
        context_->rollbackPossible = true;
        context_->rollbackRequested = false;
        const NoticeCapture notices;
        EXPECT_EQ(checkRollbackDowngrade(*context_, "4.30", 2), c.result) << log_->text();
        EXPECT_EQ(notices.lines(), c.notices);
        EXPECT_EQ(context_->rollbackRequested, c.result == 0);
        EXPECT_EQ(archiveNames(primaryAddress), primaryBefore);
        EXPECT_EQ(archiveNames(backupAddress), backupBefore);
        EXPECT_TRUE(work_.leftovers().empty());
    }
}

// An archive a run held aside on the higher module, found by a later run
// beside an active archive of other bytes while the module runs other
// firmware, stays; the warning says what the held name shows (the file it
// came from and the firmware the module ran then), nothing of a restart the
// later run never saw.
TEST_F(ConfigRollbackLab, AHeldArchiveThatStaysIsToldByWhatItsNameShows)
{
    const std::string held = "/images/archives/rollback_held_4.45_active.tgz";
    (void)plantArchive(backupAddress, "zvmConfig.tgz");
    const std::vector<char> heldBytes =
        plantArchive(backupAddress, "rollback_held_4.45_active.tgz");
    bay(1).firmwareRevision = "4.40";
    const NoticeCapture notices;
    (void)settlePairArchivesAtStart(enclosure());
    EXPECT_EQ(readBytes(farmTreeFile(backupAddress, held)), heldBytes);
    EXPECT_EQ(notices.lines(),
              std::vector<std::string>{"WARNING: The module 127.0.10.12 keeps " + held +
                                       ", its /images/archives/zvmConfig.tgz set aside while it "
                                       "ran 4.45, beside its archives; it stays."});
    EXPECT_TRUE(work_.leftovers().empty());
}

// The rollback copy's name is read from the backup when the primary is not
// in the lower bay, and from the primary when that backup keeps none: after
// a rollback whose lower module made its copy active while the primary
// stayed in the higher bay, the primary still keeps the way back. Where both
// keep one, the backup's is read; a primary in the lower bay is read alone.
TEST_F(ConfigRollbackLab, TheRollbackCopyIsReadFromTheModuleThatKeepsIt)
{
    constexpr const char* olderKept = "zvmConfig-4.20-ABC1234.tgz";
    struct Case {
        const char* name;
        int primaryIndex;
        const char* lowerKept;  // bay 1; null: none
        const char* higherKept; // bay 2; null: none
        int poweredOff;         // the bay whose module is off; 0: none
        int result;
        const char* version;
    };
    const Case cases[] = {
        {"bay 2 primary, the copy on bay 2 alone", 1, nullptr, keptName, 0, 0, "4.30"},
        // The primary in the lower bay needs no copy of its backup's.
        {"bay 1 primary, the copy on bay 2 alone", 0, nullptr, keptName, 0,
         TavuSftp::nothingMatched, ""},
        {"bay 2 primary, copies on both: bay 1's", 1, keptName, olderKept, 0, 0, "4.30"},
        {"bay 1 primary, copies on both: bay 1's", 0, keptName, olderKept, 0, 0, "4.30"},
        {"bay 1 primary, the copy on bay 1 alone", 0, keptName, nullptr, 0, 0, "4.30"},
        {"no copy on either", 1, nullptr, nullptr, 0, TavuSftp::nothingMatched, ""},
        {"bay 2 primary powered off, the copy on bay 2", 1, nullptr, keptName, 2,
         TavuSftp::nothingMatched, ""},
        // Bay 1 cannot say that it keeps none: nothing is read of bay 2.
        {"bay 1 powered off, the copy on bay 2", 1, nullptr, keptName, 1, TavuSftp::nothingMatched,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearArchives();
        freshLog();
        for (const auto& [address, name] :
             {std::pair{primaryAddress, c.lowerKept}, std::pair{backupAddress, c.higherKept}}) {
            (void)plantArchive(address, "zvmConfig.tgz");
            if (name != nullptr) {
                (void)plantArchive(address, name);
            }
        }
        enclosure().primaryModuleIndex = c.primaryIndex;
        enclosure().backupModuleIndex = 1 - c.primaryIndex;
        bay(0).moduleInfoAvailable = 1;
        bay(1).moduleInfoAvailable = 1;
        bay(0).powerState = c.poweredOff == 1 ? 1 : powerOn;
        bay(1).powerState = c.poweredOff == 2 ? 1 : powerOn;
        const auto lowerBefore = archiveNames(primaryAddress);
        const auto higherBefore = archiveNames(backupAddress);
        std::string version = "stale";
        std::string serial = "stale";
        std::string third = "stale";
        EXPECT_EQ(readPairRollbackCopy(enclosure(), version, serial, third), c.result)
            << log_->text();
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(serial, c.result == 0 ? "ABC1234" : "");
        EXPECT_EQ(archiveNames(primaryAddress), lowerBefore);
        EXPECT_EQ(archiveNames(backupAddress), higherBefore);
    }
}
