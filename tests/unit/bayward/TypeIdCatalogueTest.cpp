// The dispatchers of the Bayward binding address types by the ids soapcpp2
// assigns in declaration order. These tests hold the generated id constants
// against the committed catalogue, so a moved, added or dropped declaration
// in bayward/ fails here instead of misrouting elements at run time.

#include <charconv>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CatalogueRow {
    int id = 0;
    std::string kind;
    std::string name;
};

// What soapcpp2 2.8.124 makes differently from the catalogue. Each entry
// replaces one catalogue row by what this generator version produces; the
// ids of everything else are unaffected.
struct GeneratorException {
    int id;
    const char* catalogueKindName; // "kind name" as in the catalogue
    const char* generatedKind;
    const char* generatedName;
    const char* why;
};
constexpr GeneratorException kGeneratorExceptions[] = {
    {5, "type _QName", "type", "_XML",
     "2.8.124 creates its built-in _XML before _QName: ids 5 and 6 are swapped"},
    {6, "none ", "type", "_QName", "the other half of the swap of ids 5 and 6"},
    {15, "type time", "type", "dateTime", "the built-in time_t type is named dateTime"},
    {24, "type LONG64", "type", "long", "the built-in signed long is named long"},
    {25, "type ULONG64", "type", "unsignedLong",
     "the built-in unsigned long is named unsignedLong"},
};

// Pointer types the fault declarations create after SOAP_ENV__Fault (1801),
// which no function of the binding uses, and the domain manager's session
// token that the security header carries (with its optional wsu:Id number),
// declared after every Bayward type.
const std::set<std::string> kAllowedAboveCatalogue = {
    "PointerToSOAP_ENV__Detail", "PointerToSOAP_ENV__Reason", "_qvzvm__QvZvmSessionKeyToken",
    "PointerTo_qvzvm__QvZvmSessionKeyToken", "PointerToint"};

constexpr int kHighestId = 1801;

std::vector<CatalogueRow> readCatalogue(const std::string& path)
{
    std::vector<CatalogueRow> rows;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        CatalogueRow row;
        fields >> row.id >> row.kind >> row.name;
        rows.push_back(row);
    }
    return rows;
}

// name -> id of every "#define SOAP_TYPE_<name> (<id>)" in the generated headers.
std::map<std::string, int> readGeneratedIds()
{
    static const std::regex define(R"(^#define SOAP_TYPE_(\w+) \((\d+)\))");
    std::map<std::string, int> ids;
    for (const char* file : {"soapStub.h", "soapH.h"}) {
        std::ifstream in(std::string(TAVU_BAYWARD_GENERATED_DIR) + "/" + file);
        EXPECT_TRUE(in.good()) << file;
        std::string line;
        std::smatch match;
        while (std::getline(in, line)) {
            // The headers hold some hundred thousand lines: the regex (slow
            // under the sanitizers) reads only the few that can match.
            if (line.rfind("#define SOAP_TYPE_", 0) == 0 &&
                std::regex_search(line, match, define)) {
                int id = 0;
                const std::string digits = match[2];
                std::from_chars(digits.data(), digits.data() + digits.size(), id);
                ids.emplace(match[1], id);
            }
        }
    }
    return ids;
}

class TypeIdCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        rows_ = readCatalogue(TAVU_BAYWARD_CATALOGUE);
        generated_ = readGeneratedIds();
        for (const auto& [name, id] : generated_) {
            namesById_[id].insert(name);
        }
        for (const GeneratorException& exception : kGeneratorExceptions) {
            CatalogueRow& row = rows_.at(static_cast<size_t>(exception.id - 1));
            ASSERT_EQ(row.kind + " " + row.name, exception.catalogueKindName) << exception.why;
            row.kind = exception.generatedKind;
            row.name = exception.generatedName;
        }
    }

    std::vector<CatalogueRow> rows_;
    std::map<std::string, int> generated_;
    std::map<int, std::set<std::string>> namesById_;
};

TEST_F(TypeIdCatalogue, CoversEveryIdOnceInOrder)
{
    ASSERT_EQ(rows_.size(), static_cast<size_t>(kHighestId));
    for (size_t i = 0; i < rows_.size(); ++i) {
        EXPECT_EQ(rows_[i].id, static_cast<int>(i) + 1);
    }
}

TEST_F(TypeIdCatalogue, EveryGeneratedIdMatchesTheCatalogue)
{
    ASSERT_EQ(rows_.size(), static_cast<size_t>(kHighestId));
    int mismatches = 0;
    for (const CatalogueRow& row : rows_) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.kind + " " + row.name);
        const auto named = namesById_.find(row.id);
        if (row.kind == "type") {
            const auto found = generated_.find(row.name);
            const bool ok = found != generated_.end() && found->second == row.id;
            EXPECT_TRUE(ok) << "generated id: " << (found == generated_.end() ? -1 : found->second);
            mismatches += ok ? 0 : 1;
        } else {
            // An operation's own id and the generator's private ids carry no
            // constant; one appearing here means the numbering has shifted.
            EXPECT_EQ(named, namesById_.end()) << "unexpected " << *named->second.begin();
        }
        if (mismatches > 10) {
            FAIL() << "stopping after ten mismatches: the declaration order has moved";
        }
    }
}

TEST_F(TypeIdCatalogue, NothingButFaultPointersLiesAboveTheCatalogue)
{
    for (const auto& [name, id] : generated_) {
        if (id > kHighestId) {
            EXPECT_TRUE(kAllowedAboveCatalogue.count(name) == 1) << name << " has id " << id;
        }
    }
    EXPECT_EQ(generated_.at("SOAP_ENV__Fault"), kHighestId);
}

} // namespace
