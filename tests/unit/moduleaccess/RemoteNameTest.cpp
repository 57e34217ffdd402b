// Which names from packages and peers may go into a module's command line.
#include "ModuleAccess/ModuleCommands.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoteName, OnlyPlainFileNamesPass)
{
    struct Case {
        std::string_view name;
        bool plain;
    };
    using namespace std::string_view_literals;
    for (const Case& c : {
             Case{"zvenet.img", true},
             Case{"zvg2enet-4.50_b12.img", true},
             Case{"a..b.img", true},
             Case{"", false},
             Case{".", false},
             Case{"..", false},
             Case{"../zvenet.img", false},
             Case{"/tmp/zvenet.img", false},
             Case{"update.firmware/zvenet.img", false},
             Case{"zvenet.img;restart_system", false},
             Case{"zvenet.img restart_system", false},
             Case{"zvenet.img\nrestart_system", false},
             Case{"$(reboot).img", false},
             Case{"`reboot`.img", false},
             Case{"a|b", false},
             Case{"a&b", false},
             Case{"a>b", false},
             Case{"'a'", false},
             Case{"\"a\"", false},
             Case{"a\\b", false},
             Case{"a\0b"sv, false},
             Case{"a\tb", false},
         }) {
        EXPECT_EQ(isPlainRemoteName(c.name), c.plain) << '"' << c.name << '"';
    }
}

} // namespace
