// The configuration backup and the support dump saved from the simulated
// domain manager: the form's parts (the FIPS rule for the support dump's
// password), the names and places of the saved files, a hostile offered
// name, and no primary enclosure.
#include "ArchiveFixture.h"
#include "Enclosure/ZvmFileSave.h"
#include "TavuInit.h"
#include "ZvmLab.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace tavu::sim::zvmlab;

namespace {

namespace fs = std::filesystem;

// Runs the two save functions and judges them by return code, the files found below a temporary
// root, the request journal and the library log. The fixture sets the offered names and texts in
// the simulator's state and keeps the current directory apart from initialDirectory, so a file
// written relative to the wrong one turns up under another path. The cases of a table share one
// root, so each deletes its file before the next one counts.
constexpr const char* kBackupText = "backup line 1\r\n\r\nbackup line 2";
constexpr const char* kDumpText = "dump\n";
// Looked for in the log after each case, so it must be text that no log line holds by chance.
constexpr const char* kCryptPassword = "Se cret!";

std::string readAll(const fs::path& path)
{
    return tavu::test::readWholeFile(path.string());
}

// The archive tests' domain, its bay 1 module (the farm's 127.0.10.11, where
// the domain manager runs) in the primary role, and the domain user.
std::unique_ptr<TavuContext> makeContext(bool fipsMode)
{
    auto context = tavu::test::makeDomainContext();
    context->enclosures[0]->bays[0]->zvmMode = 2;
    context->contextKind = CONTEXT_KIND_BAYWARD;
    context->zvmUser = kAdmin;
    context->zvmPassword.assign(kAdminPassword);
    context->fipsMode = fipsMode;
    return context;
}

// The program was started in "start"; the work directory lies elsewhere.
class ZvmFileSaveLab : public ZvmLabTest {
protected:
    void SetUp() override
    {
        ZvmLabTest::SetUp();
        char name[] = "/tmp/tavu-save-test.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root_ = name;
        fs::create_directories(root_ / "start" / "backups");
        fs::create_directories(root_ / "elsewhere" / "work");
        // Kept before the change of directory below; the current directory belongs to the whole
        // process, so TearDown has to put it back for later tests.
        previous_ = fs::current_path();
        fs::current_path(root_ / "elsewhere" / "work");
        initialDirectory = (root_ / "start").string();
        setState("/domain/configBackup",
                 {{"fileName", "zvConfig-SIM-20261212.dat"}, {"text", kBackupText}});
        setState("/domain/supportDump", {{"fileName", "zvSupport-x"}, {"text", kDumpText}});
    }
    // The root is left before it is deleted, so the process does not stand in a removed directory,
    // and the base fixture goes last.
    void TearDown() override
    {
        initialDirectory.clear();
        fs::current_path(previous_);
        fs::remove_all(root_);
        ZvmLabTest::TearDown();
    }
    // Every file below the test's root, relative to it.
    [[nodiscard]] std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            // Directories are passed over, so the empty ones made in SetUp do not count and an
            // untouched root gives an empty list.
            if (entry.is_regular_file()) {
                names.push_back(fs::relative(entry.path(), root_).string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The form the domain manager took since `start`.
    [[nodiscard]] nlohmann::json form(std::size_t start, const char* script) const
    {
        return requestFor(zvmRequests(start), script);
    }

    fs::path root_;
    fs::path previous_;
};

} // namespace

TEST_F(ZvmFileSaveLab, BackupAndDumpWithTheFipsRuleForThePassword)
{
    // An empty crypt means no password, and an empty target leaves the file's name to the one the
    // domain manager offers. The parts are compared as a list, so their order counts as well.
    struct Case {
        const char* name;
        bool backup;
        bool fips;
        const char* crypt;
        const char* target;
        const char* saved; // below the root; a trailing '*' stands for the time of day
        std::vector<std::string> parts;
        bool ignoredLogged;
    };
    // A backup sends its password as cryptKeyBackup even outside FIPS mode and leaves that part
    // out when there is none. A dump sends cryptKeyDebugDump only in FIPS mode; outside it the log
    // line about ignoring the password is expected even when no password was given.
    const Case cases[] = {
        {"backup with password",
         true,
         false,
         kCryptPassword,
         "",
         "start/zvConfig-SIM-20261212.dat",
         {"cryptKeyBackup", "fileType", "stylesheetUrl", "zvSessionKey"},
         false},
        {"backup into a relative directory",
         true,
         true,
         "",
         "backups/b.dat",
         "start/backups/b.dat",
         {"fileType", "stylesheetUrl", "zvSessionKey"},
         false},
        {"dump outside FIPS mode drops the password",
         false,
         false,
         kCryptPassword,
         "",
         "start/zvSupport-x*",
         {"zvSessionKey"},
         true},
        {"dump outside FIPS mode without password",
         false,
         false,
         "",
         "./d1.tgz",
         "start/d1.tgz",
         {"zvSessionKey"},
         true},
        {"dump in FIPS mode sends it",
         false,
         true,
         kCryptPassword,
         "d2.tgz",
         "start/d2.tgz",
         {"cryptKeyDebugDump", "zvSessionKey"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the journal keep growing over the cases, so their lengths are taken first
        // and only what this case adds is looked at.
        const std::size_t logStart = libraryLog().size();
        const std::size_t start = journalSize();
        auto context = makeContext(c.fips);
        const int rc = c.backup ? saveZvConfigFile(context.get(), c.target, SecureBuffer(c.crypt))
                                : saveZvSupportFile(context.get(), c.target, SecureBuffer(c.crypt));
        ASSERT_EQ(rc, 0) << libraryLog();
        const nlohmann::json posted =
            form(start, c.backup ? "save_zv_config.cgi" : "dump_zv_info.cgi");
        EXPECT_EQ(posted["outcome"], "ok");
        EXPECT_EQ(posted["parts"], c.parts);

        const std::vector<std::string> saved = files();
        ASSERT_EQ(saved.size(), 1U) << "only the saved file, and nothing in the work directory";
        std::string expected = c.saved;
        // With '*' the expected text is a prefix: "start/zvSupport-x" has 17 characters, so a dump
        // saved at 09:05 must be "start/zvSupport-x0905", 21 characters long.
        if (expected.back() == '*') {
            expected.pop_back();
            EXPECT_EQ(saved[0].rfind(expected, 0), 0U) << saved[0];
            EXPECT_EQ(saved[0].size(), expected.size() + 4) << "HHMM appended";
        } else {
            EXPECT_EQ(saved[0], expected);
        }
        // The backup text has CRLF pairs and no newline at its end, so a save that converted line
        // ends or added one would show here.
        EXPECT_EQ(readAll(root_ / saved[0]), c.backup ? kBackupText : kDumpText);
        fs::remove(root_ / saved[0]);

        const std::string log = libraryLog().substr(logStart);
        EXPECT_NE(
            log.find(c.backup ? "Saving Zevrin configuration file" : "Saving Zevrin Support file"),
            std::string::npos);
        EXPECT_EQ(log.find("Domain is not in FIPS Mode so ignoring the encryption password for "
                           "supportdump") != std::string::npos,
                  c.ignoredLogged);
        // Holds for the cases that send the password too.
        EXPECT_EQ(log.find(kCryptPassword), std::string::npos);
    }
}

TEST_F(ZvmFileSaveLab, OfferedNamesNeverLeaveTheStartDirectory)
{
    struct Case {
        const char* offered;
        int result;
        const char* savedPrefix; // null: nothing saved
    };
    // Only the last component of an offered name is kept, so "/etc/zvSupport-abs" ends up as
    // start/zvSupport-abs followed by the time of day. ".." leaves no usable file name, so the
    // save fails with 151.
    const Case cases[] = {
        {"../../../elsewhere/zvSupport-evil", 0, "start/zvSupport-evil"},
        {"/etc/zvSupport-abs", 0, "start/zvSupport-abs"},
        {"..", 151, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        setState("/domain/supportDump", {{"fileName", c.offered}, {"text", kDumpText}});
        auto context = makeContext(false);
        EXPECT_EQ(saveZvSupportFile(context.get(), "", SecureBuffer()), c.result);
        const std::vector<std::string> saved = files();
        if (c.savedPrefix == nullptr) {
            EXPECT_TRUE(saved.empty());
            EXPECT_NE(libraryLog().find("Error: Failed to save the Zevrin Support Information"),
                      std::string::npos);
            continue;
        }
        ASSERT_EQ(saved.size(), 1U);
        EXPECT_EQ(saved[0].rfind(c.savedPrefix, 0), 0U) << saved[0];
        fs::remove(root_ / saved[0]);
    }
    // files() sees nothing outside the root, so the absolute name gets a check of its own.
    EXPECT_FALSE(fs::exists("/etc/zvSupport-abs"));
}

TEST_F(ZvmFileSaveLab, AbsoluteTargetIsUsedAsGiven)
{
    auto context = makeContext(false);
    // Lies outside initialDirectory, so a save that put the target below that directory would
    // leave this path empty.
    const fs::path target = root_ / "elsewhere" / "absolute.dat";
    ASSERT_EQ(saveZvConfigFile(context.get(), target.string(), SecureBuffer()), 0) << libraryLog();
    EXPECT_EQ(readAll(target), kBackupText);
}

TEST_F(ZvmFileSaveLab, NoPrimaryEnclosurePostsNothing)
{
    const std::size_t start = journalSize();
    auto context = makeContext(true);
    // Without a primary enclosure both functions must give up before any request goes out.
    context->enclosures[0]->primary = false;
    EXPECT_EQ(saveZvConfigFile(context.get(), "", SecureBuffer(kCryptPassword)), 85);
    EXPECT_EQ(saveZvSupportFile(context.get(), "", SecureBuffer(kCryptPassword)), 85);
    EXPECT_TRUE(zvmRequests(start).empty());
    EXPECT_TRUE(files().empty());
    EXPECT_NE(libraryLog().find("Unable to find Primary Enclosure"), std::string::npos);
}
