#include "ModuleAccess/SshMethods.h"

#include <gtest/gtest.h>
#include <libssh2.h>

#include <memory>
#include <string>

namespace {

struct SessionFree {
    void operator()(LIBSSH2_SESSION* session) const { libssh2_session_free(session); }
};

} // namespace

TEST(SshMethods, TheLibraryTakesEveryModuleList)
{
    ASSERT_EQ(libssh2_init(0), 0);
    const std::unique_ptr<LIBSSH2_SESSION, SessionFree> session(libssh2_session_init());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(tavu::moduleaccess::applyModuleMethodPreferences(session.get()), 0);
}

TEST(SshMethods, KeyExchangeAndHostKeyListsAreTheModulesOwn)
{
    // Only these four exchanges and two host keys reach the modules; an
    // elliptic-curve method slipped in would change what a module negotiates.
    for (const auto& preference : tavu::moduleaccess::moduleMethodPreferences) {
        const std::string list(preference.list);
        EXPECT_EQ(list.find("ecdh"), std::string::npos) << list;
        EXPECT_EQ(list.find("curve25519"), std::string::npos) << list;
        EXPECT_EQ(list.find("ed25519"), std::string::npos) << list;
    }
}
