// The domain configuration archive against the simulator's module farm:
// archives made with GNU tar are read, repaired in both modes and put back
// on the primary and backup modules; the rebuilt archive is read back by GNU
// tar and by our own reader. Faults: damaged and hostile archives, a
// connection dropped in the middle of an upload, a left-over work tree,
// members the rebuild could not carry.
#include "ArchiveFixture.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "Enclosure/ZvmConfigRepair.h"
#include "FarmControl.h"
#include "ModuleAccess/TavuSftp.h"
#include "SshLab.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace tavu::test;

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path)
{
    return readWholeFile(path);
}

// Answers a path on the test machine, not on the module: the farm serves its modules' files from a
// local tree, so tests plant and read archives directly, without a session and untouched by any
// fault that is set.
std::string moduleArchive(const char* address, const char* path = zvmConfigArchivePath)
{
    return farmTreeFile(address, path);
}

// Files of the module's archive directory apart from rollback copies.
std::vector<std::string> archiveDirectory(const char* address)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(farmTreeFile(address, "/images/archives"))) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting makes the result comparable with the literal
    // lists the tests expect.
    std::sort(names.begin(), names.end());
    return names;
}

// The fixture keeps two directories apart: the test's own archives and trees go below scratch_,
// while the code under test runs in the current directory that work_ provides. Whatever
// leftovers() finds there was therefore left by the code under test, or planted there on purpose
// by the test.
class ConfigArchiveLab : public ::testing::Test {
protected:
    // Besides running before each test, this is called from inside case loops to clear the
    // previous case's files from both modules.
    void SetUp() override
    {
        for (const char* address : {primaryAddress, backupAddress}) {
            for (const char* directory : {"/images/archives", "/tmp"}) {
                for (const auto& entry : fs::directory_iterator(farmTreeFile(address, directory))) {
                    // Matches a prefix, so the active archive, kept copies and any name that adds
                    // a suffix to them go. A file such as rollback_replaced_4.30-ABC1234.tgz does
                    // not match and has to be removed by the test that plants it.
                    if (entry.path().filename().string().find("zvmConfig") == 0) {
                        fs::remove(entry.path());
                    }
                }
            }
        }
    }
    // A fault that a failing test never used up would otherwise strike the sessions of the next
    // test.
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    // Packs `tree` and places the archive at `path` on `address`; answers its bytes.
    std::string place(const ArchiveTree& tree, const char* address,
                      const char* path = zvmConfigArchivePath)
    {
        // The number gives each call a new tree directory. Packing into a reused one would carry
        // along members that an earlier, larger tree had left there. copyOf draws from the same
        // counter.
        const std::string name = "a" + std::to_string(++archives_);
        makeArchive(tree, scratch_.path() + "/" + name, scratch_.path() + "/" + name + ".tgz");
        const std::string bytes = readAll(scratch_.path() + "/" + name + ".tgz");
        // The temporary stream is closed at the end of this statement, so the archive is complete
        // on the module before the caller starts a check or a repair.
        std::ofstream(moduleArchive(address, path), std::ios::binary) << bytes;
        return bytes;
    }
    // Turns bytes held in memory into a file again, for the helpers that take a path, such as
    // gnuTarNames and gnuTarExtract.
    [[nodiscard]] std::string copyOf(const std::string& bytes)
    {
        const std::string path = scratch_.path() + "/copy" + std::to_string(++archives_) + ".tgz";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    ScratchDir scratch_;
    WorkDirectory work_;
    // One log per case where a test runs several.
    std::unique_ptr<LogCapture> log_ = std::make_unique<LogCapture>();
    // The old capture is destroyed before the new one is made. A plain assignment would construct
    // the new one first and run the old one's destructor while the new one is already capturing.
    void freshLog()
    {
        log_.reset();
        log_ = std::make_unique<LogCapture>();
    }
    int archives_ = 0;
};

// The tree a repair in `mode` must produce from domainTree(). It starts from the unrepaired tree
// and overwrites only the files that may change, so comparing against it also demands that every
// other file comes back byte for byte.
ArchiveTree repairedTree(int mode)
{
    ArchiveTree tree = domainTree();
    const std::string networks = "ZvDomain/Logical/EnetNetworks/";
    if (mode == NETWORK_REPAIR_ID_FROM_GUID) {
        // The Id takes the GUID's value, so records that mention the GUID stay right and need no
        // edit. VlanId keeps net-2 although its line also ends in "Id=net-2": only the key Id
        // itself may be rewritten.
        tree[networks + "EnetNetwork_2/config.dat"] =
            "GUID=a1b2-guid\nName=Backup\nId=a1b2-guid\nVlanId=net-2\n";
        // The CR LF line ends have to survive the rewriting of the Id.
        tree[networks + "EnetNetwork_3/config.dat"] =
            "GUID=c3d4-guid\r\nId=c3d4-guid\r\nName=Storage\r\n";
    } else {
        // In this direction the GUID itself changes, from a1b2-guid to net-2, so the records
        // elsewhere that refer to it must follow. That is why this branch also replaces an uplink
        // and a profile.
        tree[networks + "EnetNetwork_2/config.dat"] =
            "GUID=net-2\nName=Backup\nId=net-2\nVlanId=net-2\n";
        tree[networks + "EnetNetwork_3/config.dat"] = "GUID=net-3\r\nId=net-3\r\nName=Storage\r\n";
        // Each line's first mention of the GUID.
        tree["ZvDomain/Logical/Uplinks/Uplink_1/config.dat"] =
            "Network=net-2\nPair=net-2 a1b2-guid\n";
        tree["ZvDomain/Server/Profile_1/config.dat"] = "Net=net-3\nName=srv\n";
    }
    return tree;
}

} // namespace

// Both archives lie on the module in each round and differ in their physical record: 3 and 77 in
// the normal one, 9 and 99 in the one for FIPS mode. The numbers found in the context thus show
// which of the two was read.
TEST_F(ConfigArchiveLab, CheckReadsGenerationsAndTheNetworkIssue)
{
    for (const bool fips : {false, true}) {
        SCOPED_TRACE(fips ? "FIPS mode: /tmp" : "/images/archives");
        ArchiveTree fipsTree = domainTree();
        fipsTree["ZvDomain/Physical/config.dat"] =
            "EnetModuleGenNumber=9\nEnetModuleRandNumber=99\n";
        (void)place(domainTree(), primaryAddress);
        (void)place(fipsTree, primaryAddress, zvmConfigFipsArchivePath);
        // The check writes its findings into the context, so each round needs a new one to show
        // that the values are its own.
        auto context = makeDomainContext();
        context->fipsMode = fips;
        ASSERT_EQ(checkZvmConfigArchive(*context), 0) << log_->text();
        const EnclosureInfo_t& first = *context->enclosures[0];
        const EnclosureInfo_t& second = *context->enclosures[1];
        EXPECT_EQ(first.configModelGeneration, fips ? 9 : 3);
        EXPECT_EQ(first.configDiscoveryGeneration, fips ? 99 : 77);
        // "Enclosure1" of the archive holds the GUID ending in 0.
        EXPECT_EQ(first.bays[0]->altDiscoveryGeneration, 77);
        // The values for each bay come from records that both archives share, so they are the same
        // in both rounds, unlike the two numbers above.
        EXPECT_EQ(first.bays[1]->altDiscoveryGeneration, 76);
        EXPECT_EQ(first.bays[4]->altDiscoveryGeneration, 0);
        EXPECT_EQ(second.bays[4]->altDiscoveryGeneration, 12);
        EXPECT_EQ(second.bays[5]->altDiscoveryGeneration, 0) << "a number 0 changes nothing";
        EXPECT_EQ(second.configModelGeneration, 0) << "only the primary enclosure";
        EXPECT_TRUE(context->zvm430Issue);
        EXPECT_TRUE(work_.leftovers().empty());
    }
    // One capture spans both rounds, hence 2. Two networks of the tree have the issue, yet each
    // check logs this line just once.
    EXPECT_EQ(log_->count("ZV 4.30 upgrade network issue detected"), 2) << "once per check";
    EXPECT_EQ(log_->count("ZV 4.30 upgrade issue detected for network Prod"), 0);
}

// With the second network gone and the third given n3 for both values, no network is left whose
// GUID differs from its Id.
TEST_F(ConfigArchiveLab, NetworksWhoseGuidEqualsTheirIdAreNoIssue)
{
    ArchiveTree tree = domainTree();
    tree.erase("ZvDomain/Logical/EnetNetworks/EnetNetwork_2/config.dat");
    tree["ZvDomain/Logical/EnetNetworks/EnetNetwork_3/config.dat"] = "GUID=n3\r\nId=n3\r\n";
    (void)place(tree, primaryAddress);
    auto context = makeDomainContext();
    ASSERT_EQ(checkZvmConfigArchive(*context), 0) << log_->text();
    EXPECT_FALSE(context->zvm430Issue);
    // Shows that the archive really was read, so the missing issue above is a finding and not the
    // result of a check that gave up early.
    EXPECT_EQ(context->enclosures[0]->configModelGeneration, 3);
}

TEST_F(ConfigArchiveLab, DamagedOrHostileArchivesAreErrorsNotEmptyConfigurations)
{
    const std::string good = readAll(copyOf(place(domainTree(), primaryAddress)));
    // A member that climbs out of the extraction directory.
    const std::string hostile = scratch_.path() + "/hostile.tgz";
    // Python's tarfile stores the member name "./../escape.dat" as given. The first member is a
    // valid physical record with generation 5, so a reader that took records before refusing the
    // archive would show 5 instead of the 0 expected below.
    const std::string script = "import io,tarfile\n"
                               "t=tarfile.open('" +
                               hostile +
                               "','w:gz',format=tarfile.GNU_FORMAT)\n"
                               "d=b'EnetModuleGenNumber=5\\n'\n"
                               "for n in ('./ZvDomain/Physical/config.dat','./../escape.dat'):\n"
                               "  i=tarfile.TarInfo(n);i.size=len(d);t.addfile(i,io.BytesIO(d))\n"
                               "t.close()\n";
    std::ofstream(scratch_.path() + "/hostile.py") << script;
    ASSERT_EQ(std::system(("/usr/bin/python3 " + scratch_.path() + "/hostile.py").c_str()), 0);
    ArchiveTree noPhysical = domainTree();
    noPhysical.erase("ZvDomain/Physical/config.dat");
    const std::string withoutPhysical = readAll(copyOf(place(noPhysical, primaryAddress)));
    std::string gzipOfText;
    {
        const std::string text = scratch_.path() + "/text";
        std::ofstream(text) << "EnetModuleGenNumber=5\n";
        // The -k keeps the input and writes text.gz beside it. The compression is valid here and
        // only the content is no tar, which separates this case from the plain text that is not
        // gzip at all.
        ASSERT_EQ(std::system(("gzip -k " + text).c_str()), 0);
        gzipOfText = readAll(text + ".gz");
    }
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    // Two kinds of failure are told apart: 1 where the data cannot be decompressed or the physical
    // record is missing, 136 where it decompresses but the tar inside is not acceptable.
    const Case cases[] = {
        {"gzip cut short", good.substr(0, good.size() / 2), 1},
        {"not gzip at all", "EnetModuleGenNumber=5\n", 1},
        {"gzip of something that is no tar", gzipOfText, 136},
        {"member outside the directory", readAll(hostile), 136},
        {"no physical record", withoutPhysical, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(moduleArchive(primaryAddress), std::ios::binary) << c.bytes;
        // A new context for each case, so that the zero generation and the unset issue below speak
        // for this archive alone.
        auto context = makeDomainContext();
        EXPECT_EQ(checkZvmConfigArchive(*context), c.result) << log_->text();
        EXPECT_EQ(context->enclosures[0]->configModelGeneration, 0);
        EXPECT_FALSE(context->zvm430Issue);
        EXPECT_TRUE(work_.leftovers().empty());
        // The member climbs one level above the extraction directory. That is the work directory
        // if the archive is extracted into a directory below it, and the parent if it is extracted
        // into the work directory itself, so both places are looked at.
        EXPECT_FALSE(fs::exists(work_.parent() + "/escape.dat"));
        EXPECT_FALSE(fs::exists(work_.work() + "/escape.dat"));
    }
    fs::remove(moduleArchive(primaryAddress));
    auto context = makeDomainContext();
    EXPECT_EQ(checkZvmConfigArchive(*context), 46) << "no archive on the module";
    // The capture covers the whole test, so the line comes from the case without a physical record
    // alone; neither the damaged archives nor the absent one may log it.
    EXPECT_EQ(log_->count("File Config/ZvDomain/Physical/config.dat does not exist"), 1);
}

// The rebuilt archive is judged by two readers. GNU tar compares member names and file contents,
// and the program's own check and member listing must then agree, which a fault shared by the
// program's writer and reader could not hide.
TEST_F(ConfigArchiveLab, RepairRebuildsAnArchiveThatReadsBackLikeTheOriginal)
{
    for (const int mode : {NETWORK_REPAIR_ID_FROM_GUID, NETWORK_REPAIR_GUID_FROM_ID}) {
        SCOPED_TRACE(mode);
        const std::string original = copyOf(place(domainTree(), primaryAddress));
        (void)place(domainTree(), backupAddress);
        auto context = makeDomainContext();
        ASSERT_EQ(repairZvmConfigArchive(*context->enclosures[0], mode), 0) << log_->text();
        EXPECT_TRUE(work_.leftovers().empty());

        const std::string onPrimary = readAll(moduleArchive(primaryAddress));
        EXPECT_EQ(readAll(moduleArchive(backupAddress)), onPrimary);
        // Nothing but the archive itself may remain, so any temporary name used during the upload
        // must be gone from both modules.
        EXPECT_EQ(archiveDirectory(primaryAddress), std::vector<std::string>{"zvmConfig.tgz"});
        EXPECT_EQ(archiveDirectory(backupAddress), std::vector<std::string>{"zvmConfig.tgz"});
        const std::string rebuilt = copyOf(onPrimary);
        EXPECT_EQ(gnuTarNames(rebuilt), gnuTarNames(original));
        // The mode is part of the directory name because gnuTarExtract wants a directory that does
        // not exist yet, and scratch_ lasts through both rounds.
        EXPECT_EQ(gnuTarExtract(rebuilt, scratch_.path() + "/x" + std::to_string(mode)),
                  repairedTree(mode));
        EXPECT_EQ(log_->count("Fixing ZV 4.30 configuration issue for network Backup"), 1);
        EXPECT_EQ(log_->count("Fixing ZV 4.30 configuration issue for network Storage"), 1);

        // Our own reader finds the same domain, now without the issue.
        auto reread = makeDomainContext();
        ASSERT_EQ(checkZvmConfigArchive(*reread), 0) << log_->text();
        EXPECT_FALSE(reread->zvm430Issue);
        EXPECT_EQ(reread->enclosures[0]->configModelGeneration, 3);
        EXPECT_EQ(reread->enclosures[0]->bays[1]->altDiscoveryGeneration, 76);
        EXPECT_EQ(reread->enclosures[1]->bays[4]->altDiscoveryGeneration, 12);
        std::vector<std::string> ours;
        std::vector<std::string> gnus;
        // listTarMembers is given the plain tar, so the compression is taken off first.
        ASSERT_EQ(std::system(("gzip -dc " + rebuilt + " > " + rebuilt + ".tar").c_str()), 0);
        ASSERT_EQ(listTarMembers(rebuilt + ".tar", ours), 0);
        for (std::string& name : ours) {
            // Our listing marks directories with a trailing slash, while gnuTarNames has removed
            // it; without this step every directory would count as a difference.
            if (name.back() == '/') {
                name.pop_back();
            }
        }
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, gnuTarNames(original));
        // The counts of 1 above hold for one round only, so the next mode starts with an empty
        // capture.
        freshLog();
    }
}

TEST_F(ConfigArchiveLab, BackupModuleIsUpdatedOnlyWhenPresentAndPoweredOn)
{
    struct Case {
        const char* name;
        int presence;
        int power;
    };
    // Each row breaks one condition and keeps the other: presence 2 means absent with the power on
    // (2), and power 3 means off with the module present (3).
    for (const Case& c : {Case{"absent", 2, 2}, Case{"powered off", 3, 3}}) {
        SCOPED_TRACE(c.name);
        const std::string original = place(domainTree(), primaryAddress);
        const std::string backupBefore = place(domainTree(), backupAddress);
        auto context = makeDomainContext();
        context->enclosures[0]->bays[1]->presence = c.presence;
        context->enclosures[0]->bays[1]->powerState = c.power;
        ASSERT_EQ(repairZvmConfigArchive(*context->enclosures[0], 1), 0) << log_->text();
        // The primary must have changed, otherwise an untouched backup would prove nothing.
        EXPECT_NE(readAll(moduleArchive(primaryAddress)), original);
        EXPECT_EQ(readAll(moduleArchive(backupAddress)), backupBefore);
    }
}

TEST_F(ConfigArchiveLab, UploadCutOffLeavesTheOldArchive)
{
    ArchiveTree tree = domainTree();
    // Random bytes hardly compress, so the archive stays far larger than the 256 KiB after which
    // the connection is dropped. The fixed seed gives the same bytes on each run.
    const std::vector<char> blob = randomBytes(768 * 1024, 7);
    tree["ZvDomain/Server/blob.bin"] = std::string(blob.begin(), blob.end());
    struct Case {
        const char* name;
        const char* dropped;
        bool primaryRepaired;
    };
    for (const Case& c :
         {Case{"primary", primaryAddress, false}, Case{"backup", backupAddress, true}}) {
        SCOPED_TRACE(c.name);
        const std::string primaryBefore = place(tree, primaryAddress);
        const std::string backupBefore = place(tree, backupAddress);
        // Past the session start and the download, inside the upload.
        farmControl({{"command", "moduleFault"},
                     {"kind", "drop"},
                     {"address", c.dropped},
                     {"afterKiB", 256},
                     {"count", 1}});
        auto context = makeDomainContext();
        EXPECT_NE(repairZvmConfigArchive(*context->enclosures[0], 2), 0) << log_->text();
        // Holds in both cases for different reasons: the primary is updated first, so its failure
        // keeps the backup from being tried, and an upload cut on the backup must leave the
        // archive that was there.
        EXPECT_EQ(readAll(moduleArchive(backupAddress)), backupBefore);
        if (c.primaryRepaired) {
            EXPECT_NE(readAll(moduleArchive(primaryAddress)), primaryBefore);
            EXPECT_EQ(log_->count("Uploading of ZVM config file on backup failed"), 1);
        } else {
            EXPECT_EQ(readAll(moduleArchive(primaryAddress)), primaryBefore);
            EXPECT_EQ(log_->count("Uploading of ZVM config file failed"), 1);
        }
        EXPECT_TRUE(work_.leftovers().empty());

        // The next repair goes through and clears what the cut left.
        ASSERT_EQ(repairZvmConfigArchive(*context->enclosures[0], 2), 0) << log_->text();
        EXPECT_EQ(archiveDirectory(c.dropped), std::vector<std::string>{"zvmConfig.tgz"});
        // In the backup case the primary was already repaired by the first run. The second one
        // must still bring the backup to the same bytes, and not stop because the primary shows
        // nothing left to fix.
        EXPECT_EQ(readAll(moduleArchive(backupAddress)), readAll(moduleArchive(primaryAddress)));
        freshLog();
    }
}

TEST_F(ConfigArchiveLab, RepairStopsBeforeTouchingAModule)
{
    struct Case {
        const char* name;
        const char* logged;
    };
    const std::string original = place(domainTree(), primaryAddress);
    const std::string backupBefore = place(domainTree(), backupAddress);
    {
        SCOPED_TRACE("left-over Config directory");
        // A directory from an earlier run makes the repair fail instead of mixing old files into
        // the new archive. The failed run also clears it away, as the check for leftovers shows,
        // so it blocks just one run.
        fs::create_directory(work_.work() + "/Config");
        auto context = makeDomainContext();
        EXPECT_EQ(repairZvmConfigArchive(*context->enclosures[0], 1), 1);
        EXPECT_EQ(log_->count("Failed to create config dir"), 1);
        EXPECT_TRUE(work_.leftovers().empty());
    }
    for (const char* member : {"ZvDomain/.hidden", "ZvDomain/link"}) {
        SCOPED_TRACE(member);
        const std::string dir = scratch_.path() + "/" + std::to_string(++archives_);
        // Called only to write the tree below `dir`. The archive it makes is ignored, because the
        // extra member is added afterwards and the tree is packed again by the tar command below.
        makeArchive(domainTree(), dir, dir + ".unused.tgz");
        if (std::string(member).find("link") != std::string::npos) {
            // An ArchiveTree holds only file contents, so a symbolic link has to be created by
            // hand in the unpacked tree.
            fs::create_symlink("Server/readme.txt", dir + "/" + member);
        } else {
            std::ofstream(dir + "/" + member) << "kept\n";
        }
        ASSERT_EQ(std::system(("tar -czf " + dir + ".tgz -C " + dir + " .").c_str()), 0);
        const std::string bytes = readAll(dir + ".tgz");
        std::ofstream(moduleArchive(primaryAddress), std::ios::binary) << bytes;
        auto context = makeDomainContext();
        EXPECT_EQ(repairZvmConfigArchive(*context->enclosures[0], 2), 1);
        // The repair compares what it rebuilt with what it read and names the member that would be
        // lost, rather than uploading an archive that lacks it.
        EXPECT_EQ(log_->count(std::string("The rebuilt ZVM config would lose ") + member), 1)
            << log_->text();
        EXPECT_EQ(readAll(moduleArchive(primaryAddress)), bytes);
        EXPECT_EQ(readAll(moduleArchive(backupAddress)), backupBefore);
        EXPECT_TRUE(work_.leftovers().empty());
    }
    auto context = makeDomainContext();
    // The primary still holds the archive with the link, which a valid mode answers with 1.
    // Getting 4 shows that an unknown mode is refused before the members are compared.
    EXPECT_EQ(repairZvmConfigArchive(*context->enclosures[0], 3), 4);
}

TEST_F(ConfigArchiveLab, RollbackCopyNameOrNoneOrFailure)
{
    auto context = makeDomainContext();
    const BayInfo_t& bay = *context->enclosures[0]->bays[0];
    struct Case {
        const char* name;
        const char* file; // placed in /images/archives; null: none
        int result;
        const char* first;
        const char* second;
        const char* third;
    };
    // The name is split at its hyphens: zvmConfig-4.30-CZ123t-NO_SAFE.tgz gives 4.30, CZ123t and
    // NO_SAFE. The serials end in z and t on purpose: these letters also occur in ".tgz", so
    // removing the extension as a set of characters would cut the serial short.
    const Case cases[] = {
        {"no copy", nullptr, 7, "", "", ""},
        {"serial ending in z", "zvmConfig-4.30-CZ1234567z.tgz", 0, "4.30", "CZ1234567z", ""},
        {"third piece", "zvmConfig-4.30-CZ123t-NO_SAFE.tgz", 0, "4.30", "CZ123t", "NO_SAFE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's copy, which the lookup would otherwise find too.
        SetUp();
        if (c.file != nullptr) {
            std::ofstream(farmTreeFile(primaryAddress, std::string("/images/archives/") + c.file))
                << "x";
        }
        // The strings start with a value so that the test sees them emptied when no copy is found,
        // and also when the third piece is missing.
        std::string first = "stale";
        std::string second = "stale";
        std::string third = "stale";
        EXPECT_EQ(getRollbackConfigFileName(bay, first, second, third), c.result) << log_->text();
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(third, c.third);
    }
    EXPECT_EQ(log_->count("Failed to get the filename"), 0) << "no copy is no failure";

    std::string first = "stale";
    std::string second = "stale";
    std::string third = "stale";
    farmControl({{"command", "moduleFault"},
                 {"kind", "refuseLogin"},
                 {"address", primaryAddress},
                 {"count", 1}});
    EXPECT_EQ(getRollbackConfigFileName(bay, first, second, third), 55);
    EXPECT_EQ(first + second + third, "");

    const std::string archives = farmTreeFile(primaryAddress, "/images/archives");
    // With its directory renamed the module cannot list it, which must count as a failure (1) and
    // not as "no copy" (7). The directory gets its name back before any check, since later tests
    // need it.
    fs::rename(archives, archives + ".away");
    first = "stale";
    const int listing = getRollbackConfigFileName(bay, first, second, third);
    fs::rename(archives + ".away", archives);
    EXPECT_EQ(listing, 1) << "a listing that fails is a failure";
    EXPECT_EQ(first, "");
    // One capture covers the refused login and the failed listing, so only one of the two may log
    // this line.
    EXPECT_EQ(log_->count("Failed to get the filename of backedup zvmConfig file for Rollback"), 1);
}

// A replacement cut off between its two renames leaves the only whole copy
// under the old name; the next replacement puts it back before it uploads,
// so a second cut loses nothing either.
TEST_F(ConfigArchiveLab, CopyLeftAsideByAnInterruptedSwapIsPutBack)
{
    const std::vector<char> large = randomBytes(768 * 1024, 8);
    const std::string local = scratch_.path() + "/configNew.dat";
    writeBytes(local, large);
    // The name under which a replacement keeps the old archive while the new one takes its place.
    const std::string aside = std::string(zvmConfigArchivePath) + TavuSftp::oldCopySuffix;
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "upload cut again" : "upload completes");
        // Only the name aside is filled and the active name is empty, which is the state between
        // the two renames.
        std::ofstream(moduleArchive(primaryAddress, aside.c_str()), std::ios::binary) << "whole";
        if (cut) {
            farmControl({{"command", "moduleFault"},
                         {"kind", "drop"},
                         {"address", primaryAddress},
                         {"afterKiB", 256},
                         {"count", 1}});
        }
        TavuSftp session;
        ASSERT_EQ(session.createSession(primaryAddress, moduleUser, SecureBuffer("modpass1")), 0);
        const int rc = session.uploadReplacing(local, zvmConfigArchivePath);
        if (cut) {
            EXPECT_NE(rc, 0);
            // The upload did not finish, yet the old archive is active again: it was put back
            // before the upload began, not after it succeeded.
            EXPECT_EQ(readAll(moduleArchive(primaryAddress)), "whole");
            EXPECT_FALSE(fs::exists(moduleArchive(primaryAddress, aside.c_str())));
        } else {
            EXPECT_EQ(rc, 0) << log_->text();
            EXPECT_EQ(readBytes(moduleArchive(primaryAddress)), large);
            // The cut in the first round may have left part of an upload behind; the completed one
            // must have cleared that as well as the copy aside.
            EXPECT_EQ(archiveDirectory(primaryAddress), std::vector<std::string>{"zvmConfig.tgz"});
        }
        // Empties the active name so that the second round starts from the same interrupted state.
        fs::remove(moduleArchive(primaryAddress));
    }
}

// A kept copy that a replacement cut off left under "rollback_replaced_"
// (its version and serial kept in the name) is the kept copy unless a whole
// copy stands under its name: the lookup puts it back, or removes it beside
// a whole one, before it looks for the copy, and then finds that.
TEST_F(ConfigArchiveLab, LookupFinishesAnInterruptedReplacementFirst)
{
    constexpr const char* keptName = "zvmConfig-4.30-ABC1234.tgz";
    constexpr const char* replacedName = "rollback_replaced_4.30-ABC1234.tgz";
    const std::string keptPath = std::string(zvmArchivesDirectory) + keptName;
    const std::string replacedPath = std::string(zvmArchivesDirectory) + replacedName;
    enum class Under { nothing, whole, cutShort };
    struct Case {
        const char* name;
        Under under; // what stands under the kept name
        bool replacedWins;
    };
    const Case cases[] = {
        {"nothing under its name", Under::nothing, true},
        {"a whole copy under its name", Under::whole, false},
        {"a copy cut short under its name", Under::cutShort, true},
    };
    auto context = makeDomainContext();
    const BayInfo_t& bay = *context->enclosures[0]->bays[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp removes only names that begin with zvmConfig, so this file needs its own removal;
        // removing a file that is not there is no error.
        fs::remove(moduleArchive(primaryAddress, replacedPath.c_str()));
        ArchiveTree older = domainTree();
        // The extra member makes this archive's bytes differ from the one placed under the kept
        // name, so the final comparison can tell which of the two survived.
        older["ZvDomain/kept.dat"] = "older\n";
        const std::string replaced = place(older, primaryAddress, replacedPath.c_str());
        std::string underName;
        if (c.under != Under::nothing) {
            underName = place(domainTree(), primaryAddress, keptPath.c_str());
        }
        if (c.under == Under::cutShort) {
            // Half an archive is still a file under the right name. The lookup therefore has to
            // test whether it is whole, not just whether it exists, before it discards the
            // replaced copy.
            underName.resize(underName.size() / 2);
            std::ofstream(moduleArchive(primaryAddress, keptPath.c_str()), std::ios::binary)
                << underName;
        }
        std::string first;
        std::string second;
        std::string third;
        EXPECT_EQ(getRollbackConfigFileName(bay, first, second, third), 0) << log_->text();
        // The third piece is empty, hence the space at the end of the expected text.
        EXPECT_EQ(first + " " + second + " " + third, "4.30 ABC1234 ");
        // In each case exactly one file is left, under the kept name: the replaced copy was either
        // renamed to it or removed.
        EXPECT_EQ(archiveDirectory(primaryAddress), std::vector<std::string>{keptName});
        EXPECT_EQ(readAll(moduleArchive(primaryAddress, keptPath.c_str())),
                  c.replacedWins ? replaced : underName);
        EXPECT_TRUE(work_.leftovers().empty());
    }
}
