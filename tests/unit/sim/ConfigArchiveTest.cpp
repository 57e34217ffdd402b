// The domain's configuration archive that the simulator puts on the primary
// module: read back by GNU tar, and its scenario member checked.
#include "farm/ConfigArchive.h"

#include "Scenario.h"
#include "SimTestScenario.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace tavu::sim {
namespace {

std::string commandOutput(const std::string& command)
{
    std::string out;
    // If the pipe cannot be opened the output stays empty, which the callers notice as a mismatch.
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[256];
    // Appends by count, so zero bytes in the output survive. The pipe is read to its end before
    // pclose; closing it early could end the command with a broken pipe and a bad status.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    // pclose returns the command's wait status, so an archive that tar complains about fails the
    // test even if the output looks right.
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return out;
}

TEST(ConfigArchive, GnuTarReadsEveryRecordUnderDotSlash)
{
    // Tar stores content in blocks of 512 bytes. 700 bytes take one full block and 188 bytes of a
    // second, so the padding after them must not show up in the extracted text.
    const std::string long_text(700, 'x'); // more than one tar block
    const Bytes archive = makeConfigArchive(
        {{"ZvDomain/Physical/config.dat", "EnetModuleGenNumber=1\nEnetModuleRandNumber=1\n"},
         {"ZvDomain/Physical/Enclosure0/config.dat", long_text}});
    ASSERT_FALSE(archive.empty());
    const std::string path = ::testing::TempDir() + "/zvmConfig.tgz";
    {
        // The block closes the stream, so the file is complete on disk before tar opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(archive.data()),
                  static_cast<std::streamsize>(archive.size()));
    }
    // Members come out in byte order of their names, not in the order given: the capital E of
    // Enclosure0 sorts before the small c of config.dat.
    EXPECT_EQ(commandOutput("tar -tzf " + path),
              "./ZvDomain/Physical/Enclosure0/config.dat\n./ZvDomain/Physical/config.dat\n");
    EXPECT_EQ(commandOutput("tar -xzOf " + path + " ./ZvDomain/Physical/config.dat"),
              "EnetModuleGenNumber=1\nEnetModuleRandNumber=1\n");
    EXPECT_EQ(commandOutput("tar -xzOf " + path + " ./ZvDomain/Physical/Enclosure0/config.dat"),
              long_text);
    std::remove(path.c_str());
}

TEST(ConfigArchive, ScenarioMemberNamesStayInsideTheArchive)
{
    struct Case {
        nlohmann::json archive;
        std::string error; // empty: accepted
    };
    // A name of 98 characters is one too many. The archive puts "./" in front of each name, so the
    // longest allowed one takes 97 + 2 = 99 characters and still leaves room for a closing zero in
    // tar's 100-byte name field. ".." is refused in the middle of a name as well as at its start.
    const Case cases[] = {
        {{{"ZvDomain/Physical/config.dat", "GUID=1\n"}}, ""},
        {{{"../etc/passwd", "x"}},
         "domain/configArchive/../etc/passwd: must be a relative record name without \"..\", at "
         "most 97 characters"},
        {{{"/etc/passwd", "x"}},
         "domain/configArchive//etc/passwd: must be a relative record name without \"..\", at "
         "most 97 characters"},
        {{{"a/../../b", "x"}},
         "domain/configArchive/a/../../b: must be a relative record name without \"..\", at most "
         "97 characters"},
        {{{std::string(98, 'n'), "x"}},
         "domain/configArchive/" + std::string(98, 'n') +
             ": must be a relative record name without \"..\", at most 97 characters"},
        {{{"config.dat", 5}}, "domain/configArchive/config.dat: must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive.dump());
        nlohmann::json document = test::smallScenario();
        // Indexing a non-const JSON object creates a missing key, so without this check the test
        // could quietly build a domain of its own.
        ASSERT_TRUE(document.contains("domain"));
        document["domain"]["configArchive"] = c.archive;
        Scenario out;
        std::string error;
        if (c.error.empty()) {
            ASSERT_EQ(parseScenario(document, out, error), 0) << error;
            EXPECT_EQ(out.domain->configArchive.size(), 1U);
            Scenario reread;
            // Writing the scenario out and parsing it again must give the same records, so that
            // the archive is not lost on the way through JSON.
            ASSERT_EQ(parseScenario(scenarioToJson(out), reread, error), 0) << error;
            EXPECT_EQ(reread.domain->configArchive, out.domain->configArchive);
        } else {
            EXPECT_EQ(parseScenario(document, out, error), 1);
            EXPECT_EQ(error, c.error);
        }
    }
}

// The fill makes the archive large and the kept copy differs from the
// active archive by its one record; both read back whole with GNU tar, and a
// bad member names itself.
TEST(ConfigArchive, FillAndKeptCopyOfTheDomain)
{
    nlohmann::json document = test::smallScenario();
    document["domain"]["configArchive"] = {{"ZvDomain/Physical/config.dat", "GUID=1\n"}};
    // The size is checked further down on the finished archive: 64 KiB of fill must still give
    // more than 48 * 1024 = 49152 bytes after compression. Fill that compresses well, such as one
    // repeated byte, would fail there.
    document["domain"]["configArchiveFillKiB"] = 64;
    document["domain"]["keptArchive"] = "zvmConfig-4.40-SN1.tgz";
    Scenario scenario;
    std::string error;
    ASSERT_EQ(parseScenario(document, scenario, error), 0) << error;
    // Pairs of path and content, the active archive first and the kept copy second; the checks
    // below rely on that order.
    const auto files = domainArchiveFiles(*scenario.domain);
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(files[0].first, "/images/archives/zvmConfig.tgz");
    EXPECT_EQ(files[1].first, "/images/archives/zvmConfig-4.40-SN1.tgz");
    EXPECT_GT(files[0].second.size(), 48U * 1024) << "more than the cut granularity";
    const std::string path = ::testing::TempDir() + "/kept.tgz";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(files[1].second.data()),
                  static_cast<std::streamsize>(files[1].second.size()));
    }
    EXPECT_EQ(commandOutput("tar -tzf " + path),
              "./ZvDomain/Physical/config.dat\n./ZvDomain/fill.dat\n./ZvDomain/kept.dat\n");
    // The extra record holds the kept archive's own file name and a line break, which is what
    // makes the copy differ from the active archive.
    EXPECT_EQ(commandOutput("tar -xzOf " + path + " ./ZvDomain/kept.dat"),
              "zvmConfig-4.40-SN1.tgz\n");
    std::remove(path.c_str());

    struct Case {
        const char* member;
        nlohmann::json value;
        const char* error;
    };
    // A path in front of the name, a name with the wrong beginning, and a fill above the limit of
    // 16384 KiB.
    const Case cases[] = {
        {"keptArchive", "../zvmConfig-1-2.tgz",
         "domain/keptArchive: must be a file name \"zvmConfig-...tgz\""},
        {"keptArchive", "other.tgz", "domain/keptArchive: must be a file name \"zvmConfig-...tgz\""},
        {"configArchiveFillKiB", 20000, "domain/configArchiveFillKiB: must lie in 0..16384"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Each case starts from a copy of the valid document, so it has one fault and the error
        // can only be about that.
        nlohmann::json bad = document;
        bad["domain"][c.member] = c.value;
        Scenario out;
        EXPECT_EQ(parseScenario(bad, out, error), 1);
        EXPECT_EQ(error, c.error);
    }
    nlohmann::json without = test::smallScenario();
    // A kept copy is derived from the active archive, so naming one without having the other is
    // refused.
    without["domain"].erase("configArchive");
    without["domain"]["keptArchive"] = "zvmConfig-4.40-SN1.tgz";
    Scenario out;
    EXPECT_EQ(parseScenario(without, out, error), 1);
    EXPECT_EQ(error, "domain/keptArchive: needs a configArchive");
}

TEST(ConfigArchive, ShippedDomainsKeepOneRecordPerEnclosure)
{
    for (const char* name : {"enclosure8-domain", "domain2-enclosures", "rackmanager-domain"}) {
        SCOPED_TRACE(name);
        Scenario scenario;
        std::string error;
        ASSERT_EQ(loadScenarioFile(std::string(TAVU_SIM_SCENARIO_DIR) + "/" + name + ".json",
                                   scenario, error),
                  0)
            << error;
        // Fatal, since the domain is optional and is dereferenced on the next line.
        ASSERT_TRUE(scenario.domain.has_value());
        const auto& records = scenario.domain->configArchive;
        // One record for the domain and one for each enclosure: two enclosures need three records.
        // As the count is exact and each expected name is looked up below, a stray record cannot
        // go unnoticed.
        ASSERT_EQ(records.size(), scenario.domain->enclosures.size() + 1);
        EXPECT_EQ(records.at("ZvDomain/Physical/config.dat"),
                  "EnetModuleGenNumber=1\nEnetModuleRandNumber=1\n");
        // The record names count enclosures from 0, in step with the index.
        for (std::size_t e = 0; e < scenario.domain->enclosures.size(); ++e) {
            EXPECT_EQ(
                records.count("ZvDomain/Physical/Enclosure" + std::to_string(e) + "/config.dat"),
                1U);
        }
    }
}

} // namespace
} // namespace tavu::sim
