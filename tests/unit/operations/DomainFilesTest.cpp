// The checks before a configuration backup or support dump is fetched, and
// those before a collection: each ends the operation before any peer is
// asked, with its own code.
#include "Operations/DomainFiles.h"

#include "../enclosure/EnclosureFixtures.h"
#include "Operations/TavuOperations.h"
#include "TavuContext.h"
#include "TavuInit.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

using namespace tavu::test;

namespace {

namespace fs = std::filesystem;

// Every session step of a domain passed.
void grantAll(TavuContext& context)
{
    context.bwSessionKey = "bw-key";
    context.bwInitialised = true;
    context.inZvDomain = true;
    context.zvmUser = "zvadmin";
    context.zvmSessionKey = "zv-key";
    context.zvmInitialised = true;
    context.configBackupAllowed = true;
    context.supportDumpAllowed = true;
}

// A library run whose start directory is a scratch directory, with a
// context that has passed every session step of a domain.
class DomainFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tavu-domainfiles-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        start_ = pattern;
        savedStart_ = initialDirectory;
        initialDirectory = start_.string();
        auto owned = std::make_unique<TavuContext>();
        grantAll(*owned);
        context_ = owned.get();
        iface_.adoptContext(std::move(owned));
    }
    void TearDown() override
    {
        (void)iface_.releaseContext();
        initialDirectory = savedStart_;
        std::error_code ignored;
        fs::remove_all(start_, ignored);
    }

    TavuOperations iface_;
    TavuContext* context_ = nullptr;
    fs::path start_;
    std::string savedStart_;
};

using Save = std::function<int(const std::string&, TavuInterface&, SecureBuffer)>;

const struct {
    const char* name;
    Save save;
    bool TavuContext::*right;
} kSaves[] = {
    {"configbackup", getConfigBackup, &TavuContext::configBackupAllowed},
    {"supportdump", getSupportDump, &TavuContext::supportDumpAllowed},
};

TEST_F(DomainFiles, SessionStepsInTheirOrder)
{
    const CapturedLog log;
    for (const auto& save : kSaves) {
        const struct {
            const char* name;
            std::function<void(TavuContext&)> spoil;
            int expected;
        } cases[] = {
            {"no Bayward session", [](TavuContext& c) { c.bwSessionKey.clear(); }, 27},
            // Outside a domain even before the domain login is looked at.
            {"not in a domain",
             [](TavuContext& c) {
                 c.inZvDomain = false;
                 c.zvmSessionKey.clear();
             },
             86},
            {"no domain user", [](TavuContext& c) { c.zvmUser.clear(); }, 27},
            {"no domain session", [](TavuContext& c) { c.zvmSessionKey.clear(); }, 27},
            {"domain manager not initialised", [](TavuContext& c) { c.zvmInitialised = false; },
             10},
            {"the user may not", [&save](TavuContext& c) { c.*save.right = false; }, 3},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(save.name) + ": " + c.name);
            grantAll(*context_);
            c.spoil(*context_);
            EXPECT_EQ(save.save("out.dat", iface_, SecureBuffer("Crypt-Pass-1")), c.expected);
            EXPECT_FALSE(fs::exists(start_ / "out.dat"));
        }
    }
    EXPECT_FALSE(log.contains("Crypt-Pass-1"));
}

// An existing file, and a new file in the start directory, pass on to the
// save (which replaces a file only once its download is whole), which here
// finds no enclosure (85); a directory, a missing or unwritable directory
// are refused.
TEST_F(DomainFiles, TargetPathChecks)
{
    std::ofstream(start_ / "kept.dat") << "kept";
    fs::create_directory(start_ / "dir");
    for (const auto& save : kSaves) {
        const struct {
            std::string target;
            int expected;
        } cases[] = {
            {"kept.dat", 85},
            {(start_ / "kept.dat").string(), 85},
            {"dir", 22},
            {"missing/out.dat", 22},
            {"/proc/out.dat", 24},
            {"new.dat", 85},
            {"", 85},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(save.name) + ": " + c.target);
            EXPECT_EQ(save.save(c.target, iface_, SecureBuffer()), c.expected);
        }
    }
    std::ifstream kept(start_ / "kept.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    EXPECT_FALSE(fs::exists(start_ / "new.dat"));
}

TEST_F(DomainFiles, CollectRefusesAnUnknownSourceAndAnUnusableName)
{
    std::string name = "mine.txt";
    EXPECT_EQ(iface_.collectShowAllFiles(4, name), 17);
    EXPECT_EQ(name, "mine.txt");
    fs::create_directory(start_ / "bwShowAll.txt");
    name.clear();
    EXPECT_EQ(iface_.collectShowAllFiles(1, name), 22);
    EXPECT_EQ(name, "bwShowAll.txt") << "the caller sees the name used";
    context_->bwSessionKey.clear();
    EXPECT_EQ(iface_.collectShowAllFiles(1, name), 27);
}

} // namespace
