/*
 * Checks the way from scenario JSON to a Scenario and back, and the messages for documents that do
 * not pass. parseScenario takes a document and loadScenarioFile a path; both return 0 on success,
 * or 1 with a text in `error` that names the member or the file. The shipped scenarios are loaded
 * from kScenarioDir, while the refusals start from the small scenario built in code and spoil one
 * member at a time.
 */
#include "Scenario.h"

#include "SimTestScenario.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

namespace tavu::sim {
namespace {

const std::string kScenarioDir = TAVU_SIM_SCENARIO_DIR;

TEST(ScenarioTest, ShippedScenariosLoadAndReadBackUnchanged)
{
    struct Case {
        const char* file;
        std::size_t enclosures;
        int firstBays;
        bool domain;
        const char* domainManager;
    };
    const Case cases[] = {
        {"enclosure8-domain", 1, 8, true, "127.0.10.11"},
        {"enclosure8-fibre", 1, 8, true, "127.0.10.11"},
        {"enclosure4-standalone", 1, 4, false, ""},
        {"domain2-enclosures", 2, 8, true, "127.0.10.11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Scenario scenario;
        std::string error;
        ASSERT_EQ(loadScenarioFile(kScenarioDir + "/" + c.file + ".json", scenario, error), 0)
            << error;
        EXPECT_EQ(scenario.name, c.file);
        EXPECT_EQ(scenario.enclosures.size(), c.enclosures);
        EXPECT_EQ(scenario.enclosures[0].interconnectTrayBays, c.firstBays);
        EXPECT_EQ(scenario.domain.has_value(), c.domain);
        EXPECT_EQ(domainManagerAddress(scenario), c.domainManager);

        // Compares two written forms, before and after rereading, and not the file's text, so the
        // layout of the file does not matter. Writing must produce a document that parseScenario
        // accepts again.
        const nlohmann::json written = scenarioToJson(scenario);
        Scenario reread;
        ASSERT_EQ(parseScenario(written, reread, error), 0) << error;
        EXPECT_EQ(scenarioToJson(reread), written);
    }
}

TEST(ScenarioTest, EnclosuresUseTheirOwnAddressRanges)
{
    Scenario scenario;
    std::string error;
    ASSERT_EQ(loadScenarioFile(kScenarioDir + "/domain2-enclosures.json", scenario, error), 0);
    for (std::size_t e = 0; e < scenario.enclosures.size(); ++e) {
        // Two prefixes are enough because this scenario has two enclosures; a third one would need
        // its own range here.
        const std::string prefix = e == 0 ? "127.0.10." : "127.0.20.";
        for (const BwBay& bay : scenario.enclosures[e].baywards) {
            // rfind() with position 0 tests only the start of the text: it gives 0 when the
            // address begins with the prefix and npos otherwise.
            EXPECT_EQ(bay.address.rfind(prefix, 0), 0u) << bay.address;
        }
        for (const auto& [bay, module] : scenario.enclosures[e].modules) {
            // A module may have no address, and an empty one would fail the prefix check.
            if (!module.address.empty()) {
                EXPECT_EQ(module.address.rfind(prefix, 0), 0u) << module.address;
            }
        }
    }
}

TEST(ScenarioTest, RefusesBadScenariosNamingTheMember)
{
    struct Case {
        const char* pointer;
        nlohmann::json value; // null: remove the member
        const char* error;
    };
    // Many values sit just outside a limit. The long password has 17 characters against a maximum
    // of 16, "ABC" is an odd number of hex digits and so no whole bytes, and enclosure 1 does not
    // exist where the only index is 0. The doubled address is the one module 0 holds already, and
    // its error names the enclosure, as the clash belongs to no single member.
    const Case cases[] = {
        {"/name", nullptr, "name: is required"},
        {"/sessionTimeoutSeconds", 0, "sessionTimeoutSeconds: must lie in 1..86400"},
        {"/enclosures/0/serialNumber", 5, "enclosures/0/serialNumber: must be a string"},
        {"/enclosures/0/colour", "red", "enclosures/0/colour: is not a known member"},
        {"/enclosures/0/modules/0/power", "ON",
         "enclosures/0/modules/0/power: \"ON\" is not a known value"},
        {"/enclosures/0/baywards/0/address", "127.0.0.1",
         "enclosures/0/baywards/0/address: \"127.0.0.1\" is not an IPv4 address in 127.0.0.0/8 "
         "(127.0.0.1 is refused by the program)"},
        {"/enclosures/0/baywards/0/address", "10.0.0.5",
         "enclosures/0/baywards/0/address: \"10.0.0.5\" is not an IPv4 address in 127.0.0.0/8 "
         "(127.0.0.1 is refused by the program)"},
        {"/enclosures/0/modules/1/address", "127.0.10.11",
         "enclosures/0: address 127.0.10.11 is used twice"},
        {"/enclosures/0/modules/0/bay", 5, "enclosures/0/modules/0/bay: must lie in 1..4"},
        {"/enclosures/0/modules/1/bay", 1, "enclosures/0/modules/1: bay 1 holds a module already"},
        {"/enclosures/0/modules/0/password", "",
         "enclosures/0/modules/0/password: must have 1 to 16 characters"},
        {"/enclosures/0/modules/0/password", "0123456789abcdefX",
         "enclosures/0/modules/0/password: must have 1 to 16 characters"},
        {"/enclosures/0/modules/0/address", nullptr, "enclosures/0/modules/0/address: is required"},
        {"/enclosures/0/modules/2/vendorBlocks/27", "ABC",
         "enclosures/0/modules/2/vendorBlocks/27: must be hex text of at most 256 bytes"},
        {"/enclosures/0/modules/2/vendorBlocks/x", "00",
         "enclosures/0/modules/2/vendorBlocks/x: block numbers are 0..255"},
        {"/enclosures/0/baywards/1/bay", 1,
         "enclosures/0/baywards: must list Bayward bay 1, bay 2, or both once"},
        {"/enclosures/0/users/0/interconnectBays", nlohmann::json::array({0}),
         "enclosures/0/users/0/interconnectBays: must hold integers in 1..8"},
        {"/domain/primary/bay", 3, "domain/primary: must name an Ethernet module of the scenario"},
        {"/domain/enclosures/0/enclosure", 1, "domain/enclosures/0/enclosure: must lie in 0..0"},
        {"/domain/roleOperations/0/operations/OPERATION-DANCE", true,
         "domain/roleOperations/0/operations/OPERATION-DANCE: must be a known operation type "
         "mapped to true or false"},
        // Primary and backup come from the domain record, never from a module.
        {"/enclosures/0/modules/0/cli/zvmMode", "primary",
         "enclosures/0/modules/0/cli/zvmMode: \"primary\" is not a known value"},
        // A seeded file must stay inside the module's own tree.
        {"/enclosures/0/modules/0/files",
         nlohmann::json::array({{{"path", "/tmp/../../etc/passwd"}, {"text", "x"}}}),
         "enclosures/0/modules/0/files/0/path: must be an absolute module file path without "
         "\"..\""},
        {"/enclosures/0/modules/0/files", nlohmann::json::array({{{"path", "tmp/x"}}}),
         "enclosures/0/modules/0/files/0/path: must be an absolute module file path without "
         "\"..\""},
        {"/moduleTimes/restartAwayMs", -1, "moduleTimes/restartAwayMs: must lie in 0..86400000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case, so that the error of one case cannot show up in the next.
        nlohmann::json document = test::smallScenario();
        const nlohmann::json::json_pointer pointer(c.pointer);
        if (c.value.is_null()) {
            // Splits the pointer into the parent object and the last name:
            // "/enclosures/0/modules/0/address" erases "address" from the first module. Erasing by
            // name works on objects only, so a case with null must not point at an array element.
            document[pointer.parent_pointer()].erase(pointer.back());
        } else {
            // Indexing with a pointer creates a missing object member, which is how "colour" gets
            // into the document.
            document[pointer] = c.value;
        }
        Scenario out;
        // A marker: parsing into `out` must leave it alone unless the whole document is accepted,
        // so a caller keeps its old scenario after a failure.
        out.name = "untouched";
        std::string error;
        EXPECT_EQ(parseScenario(document, out, error), 1);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(out.name, "untouched");
    }
}

TEST(ScenarioTest, FileErrorsNameTheFile)
{
    // The inner block closes the file, which flushes the cut-off JSON to disk before it is loaded.
    const std::string path = ::testing::TempDir() + "/broken-scenario.json";
    {
        std::ofstream file(path);
        file << "{\"name\": ";
    }
    Scenario out;
    std::string error;
    EXPECT_EQ(loadScenarioFile(path, out, error), 1);
    EXPECT_EQ(error, path + ": not valid JSON");
    std::remove(path.c_str());
    // The same path, now removed, returns 1 as before; only the text tells a missing file from a
    // broken one.
    EXPECT_EQ(loadScenarioFile(path, out, error), 1);
    EXPECT_EQ(error, path + ": cannot be read");
}

TEST(ScenarioTest, AddressesAreListedOnceInScenarioOrder)
{
    Scenario scenario;
    std::string error;
    ASSERT_EQ(parseScenario(test::smallScenario(), scenario, error), 0) << error;
    // The enclosure's two Bayward addresses come before those of its modules. The third module is
    // not an Ethernet module and adds no entry, so three modules give two addresses.
    EXPECT_EQ(scenarioAddresses(scenario),
              (std::vector<std::string>{"127.0.10.2", "127.0.10.3", "127.0.10.11", "127.0.10.12"}));
}

} // namespace
} // namespace tavu::sim
