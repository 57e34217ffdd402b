// The product's stand-ins for the Bayward client: until it is built, a run
// that would need it must fail with 28, never report a clean-up it did not do.
#include "BwWrap.h"
#include "EnclosureRecords.h"
#include "TavuErrors.h"
#include "TavuInit.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NotBuilt, BaywardSessionOperationsRefuse)
{
    BwSessionPtr session(new bw_info_t);
    const SecureBuffer password("secret");
    EXPECT_EQ(fw_bw_userLogIn(session.get(), "operator", password), TAVU_NOT_IMPLEMENTED);
    EXPECT_EQ(fw_bw_userLogOut(session.get()), TAVU_NOT_IMPLEMENTED);
    EXPECT_EQ(fw_bw_removeUser(session.get(), "zvmuser-tavu"), TAVU_NOT_IMPLEMENTED);
    fw_bw_free(nullptr);
}

TEST(NotBuilt, CleanUpReportsTheRefusal)
{
    EnclosureInfo_t enclosure;
    enclosure.bwSession.reset(new bw_info_t);
    enclosure.bwSession->loginUser = "zvmuser-tavu";
    enclosure.bays[0] = std::make_unique<BayInfo_t>();
    const SecureBuffer password;
    EXPECT_EQ(tavuCleanUp(password, &enclosure, "operator", true), TAVU_NOT_IMPLEMENTED);
    EXPECT_EQ(enclosure.bwSession, nullptr);
    EXPECT_EQ(enclosure.bays[0], nullptr);
}

} // namespace
