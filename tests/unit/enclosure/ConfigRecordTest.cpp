// The archive's text records as the readers and the mode-1 repair see them,
// and the split of a rollback copy's name.
#include "Enclosure/ConfigRecord.h"

#include "Enclosure/ZvmConfigRepair.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each test works in a new directory of its own, made the current one, because the tests pass bare
// file names and the rewrite's tempConfig.dat is looked for there too.
class ConfigRecordFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/tavu-record-test.XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir_ = name;
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        // Leave the directory before removing it, or the next SetUp would ask for a current path
        // that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    static void write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
    fs::path previous_;
};

} // namespace

// Line ends and "=" both separate tokens, and a run of them counts as one. The value is simply the
// token after the first one equal to the key: "Id=\nName=x" splits into Id, Name, x, so Id reads
// as "Name". A key that is the last token gives an empty value, an absent key gives none.
TEST(ConfigRecord, FindsValuesAsTheTokenizerSplitsThem)
{
    struct Case {
        const char* name;
        const char* text;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"plain", "GUID=abc\nId=12\n", "Id", "12"},
        {"first of two", "Id=1\nId=2\n", "Id", "1"},
        {"absent", "GUID=abc\n", "Id", std::nullopt},
        {"whole token only", "Ident=4\nIdx=5\n", "Id", std::nullopt},
        {"case matters", "id=4\n", "Id", std::nullopt},
        {"carriage return kept", "Id=12\r\nName=x\r\n", "Id", "12\r"},
        {"empty value takes the next key", "Id=\nName=x\n", "Id", "Name"},
        {"key as last token", "Name=x\nId=", "Id", ""},
        {"runs of separators", "\n\nBay==3\n", "Bay", "3"},
        {"a value equal to the key", "Name=Id\nId=7\n", "Id", "Id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findConfigValue(c.text, c.key), c.value);
    }
}

TEST_F(ConfigRecordFiles, ReaderStopsAtItsLimitAndAtAZeroByte)
{
    // 1020 x's and the line end make 1021 bytes, so a limit of 1024 leaves room for just "Id=".
    // The record is cut there without an error.
    write("big.dat", std::string(1020, 'x') + "\nId=1234567\n");
    EXPECT_EQ(readConfigRecord("big.dat", 1024), std::string(1020, 'x') + "\nId=");
    write("zero.dat", std::string("Id=1\n\0Name=x\n", 13));
    EXPECT_EQ(readConfigRecord("zero.dat", 1024), "Id=1\n");
    // A missing file reads the same as an empty one.
    EXPECT_EQ(readConfigRecord("missing.dat", 1024), "");
}

TEST_F(ConfigRecordFiles, IdLineRewriteChangesOnlyThatValue)
{
    struct Case {
        const char* name;
        std::string before;
        std::string value;
        std::string after;
    };
    // Unlike the reader above, the rewrite goes by lines: an empty Id is filled in without
    // touching the Name line after it. In the CR LF row the new value brings its own carriage
    // return, as findConfigValue would have returned it.
    const Case cases[] = {
        {"other lines mention the Id", "GUID=g-77\nName=net-5\nId=5\nVlanId=5\n\nUplink=5 and 5\n",
         "g-77", "GUID=g-77\nName=net-5\nId=g-77\nVlanId=5\n\nUplink=5 and 5\n"},
        {"line ends with CR LF", "GUID=g\r\nId=i\r\nName=n\r\n", "g\r",
         "GUID=g\r\nId=g\r\nName=n\r\n"},
        {"last line without line end", "GUID=g\nId=i", "g", "GUID=g\nId=g"},
        {"empty value", "GUID=g\nId=\nName=n\n", "g", "GUID=g\nId=g\nName=n\n"},
        {"only the first Id line", "Id=1\nId=1\n", "g", "Id=g\nId=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("config.dat", c.before);
        EXPECT_EQ(setConfigLineValue("config.dat", "Id", c.value), 0);
        EXPECT_EQ(read("config.dat"), c.after);
        // The working copy must not stay behind after a successful rewrite.
        EXPECT_FALSE(fs::exists("tempConfig.dat"));
    }
}

// 1 means that no line has the key, and the file keeps its content; "Identity" does not count as
// "Id". 7 means that the file is missing, and it is not created.
TEST_F(ConfigRecordFiles, IdLineRewriteRefusesWhatItCannotDo)
{
    write("config.dat", "GUID=g\nIdentity=i\n");
    EXPECT_EQ(setConfigLineValue("config.dat", "Id", "g"), 1);
    EXPECT_EQ(read("config.dat"), "GUID=g\nIdentity=i\n");
    EXPECT_EQ(setConfigLineValue("missing.dat", "Id", "g"), 7);
    EXPECT_FALSE(fs::exists("missing.dat"));
}

// ".tgz" is removed only as a whole ending, never as single letters: "CZ3456tgz.tgz" keeps
// "CZ3456tgz", and "ABCz.tgz" keeps its z. The dot in "4.50" is no ending either. What remains
// after the prefix is split at the hyphens.
TEST(RollbackConfigName, OnlyTheTgzEndingIsCut)
{
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        const char* third;
    };
    const Case cases[] = {
        {"zvmConfig-4.50-SN1.tgz", "4.50", "SN1", ""},
        {"zvmConfig-4.50-CZ3456tgz.tgz", "4.50", "CZ3456tgz", ""},
        {"zvmConfig-4.50-ABCz.tgz", "4.50", "ABCz", ""},
        {"zvmConfig-4.50-ABCt", "4.50", "ABCt", ""},
        {"zvmConfig-4.50-SN1g-NO_SAFE.tgz", "4.50", "SN1g", "NO_SAFE"},
        {"zvmConfig-4.50", "4.50", "", ""},
        {"zvmConfig-", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parts the name lacks have to come back empty, not keep what the caller had in them.
        std::string first = "stale";
        std::string second = "stale";
        std::string third = "stale";
        splitRollbackConfigName(c.name, first, second, third);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(third, c.third);
    }
}
