#include "CommandOptionSpec.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

struct SpecCase {
    const char* value;
    bool accepted;
    const char* message;
};

void expectCases(CommandOptionSpec& spec, std::initializer_list<SpecCase> cases)
{
    for (const SpecCase& c : cases) {
        SCOPED_TRACE(std::string("value '") + c.value + "'");
        spec.setMessage("");
        EXPECT_EQ(spec.validate(c.value), c.accepted);
        EXPECT_EQ(spec.getMessage(), c.message);
    }
}

TEST(OptionSpecTest, NumberBoundsAreInclusiveAndOnlyIntegersPass)
{
    NumberCommandOptionSpec spec("we", "delay", false, 0, 60);
    expectCases(spec, {{"0", true, ""},
                       {"60", true, ""},
                       {"007", true, ""},
                       {"61", false, ""},
                       {"-1", false, ""},
                       {"5x", false, ""},
                       {"", false, ""},
                       {"-", false, ""},
                       {"99999999999999999999", false, ""}});
    NumberCommandOptionSpec ports("s", "port", false, 1024, 65535);
    expectCases(ports, {{"1024", true, ""}, {"65535", true, ""}, {"65536", false, ""}});
}

TEST(OptionSpecTest, TextLengthIsCheckedBeforeCharacters)
{
    StringCommandOptionSpec spec("i", "address", true, 3, 39, optionchars::kAddressSet);
    const std::string forty(40, 'a');
    expectCases(
        spec,
        {{"ab", false, "The option value is too short. The minimum length allowed is: 3"},
         {forty.c_str(), false, "The option value is too long. The maximum length allowed is: 39"},
         {"{", false, "The option value is too short. The minimum length allowed is: 3"},
         {"127.0.0.1", true, ""},
         {"fe80::1", true, ""},
         {"bay-1.example", true, ""},
         {"a_b", false,
          "The option value contains invalid characters. The following characters are "
          "allowed: ABCDEFabcdef0123456789.:abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRST"
          "UVWXYZABCDEFabcdef0123456789.:-"}});
    StringCommandOptionSpec optional("l", "file", false, 0, 5, optionchars::kFileSet);
    expectCases(optional, {{"", true, ""}});
}

TEST(OptionSpecTest, CharacterSetsHoldWhatTheOptionsAllow)
{
    struct SetCase {
        const char* name;
        const char* set;
        std::size_t length;
        const char* allowed;
        const char* refused;
    };
    const SetCase cases[] = {
        {"file", optionchars::kFileSet, 68, "C:\\dir/x-1_2.bin", " {|}~*\"'"},
        {"password", optionchars::kPasswordSet, 95, " !\"#$%&'()*+,-./:;<=>?@[\\]^_`~aZ9", "{|}"},
        {"package path", optionchars::kPackagePathSet, 92, "/home/my pkg/~x@1.bin", "{|}"},
        {"hex address", optionchars::kHexAddressSet, 24, "fe80::1AbC.0", "gG-"},
        {"address", optionchars::kAddressSet, 101, "node-1.example.com", "_@ "},
        {"user", optionchars::kUserSet, 67, "DOM\\user.name-1_x@corp", " :!"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string set = c.set;
        EXPECT_EQ(set.size(), c.length);
        for (const char* p = c.allowed; *p != '\0'; ++p) {
            EXPECT_NE(set.find(*p), std::string::npos) << "'" << *p << "' must be allowed";
        }
        for (const char* p = c.refused; *p != '\0'; ++p) {
            EXPECT_EQ(set.find(*p), std::string::npos) << "'" << *p << "' must be refused";
        }
    }
}

TEST(OptionSpecTest, WordListsAcceptOnlyExactWords)
{
    ValuemapCommandOptionSpec spec("oe", "order", false, "parallel,odd-even,serial,manual");
    expectCases(spec, {{"serial", true, ""},
                       {"Serial", false, ""},
                       {"serial,,parallel", true, ""},
                       {",serial,", true, ""},
                       {"serial,bogus", false, ""},
                       {"", false, ""}});
}

TEST(OptionSpecTest, PlainSpecAcceptsAnyValue)
{
    CommandOptionSpec flag("q", "quiet", false);
    expectCases(flag, {{"", true, ""}, {"anything at all", true, ""}});
}

} // namespace
