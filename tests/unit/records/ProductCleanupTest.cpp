// Clean-up as the product links it, with the real Bayward client and no
// doubles: a Bayward that cannot be reached is reported, never taken for a
// clean logout, and the records are released all the same.
#include "BwWrap.h"
#include "EnclosureRecords.h"
#include "TavuInit.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ProductCleanup, UnreachableBaywardIsReported)
{
    EnclosureInfo_t enclosure;
    const SecureBuffer password("secret");
    // Nothing listens there: the logout cannot succeed.
    enclosure.bwSession.reset(fw_bw_init("127.0.77.1", "operator", password));
    ASSERT_NE(enclosure.bwSession, nullptr);
    enclosure.bwSession->loginUser = "zvmuser-tavu";
    enclosure.bays[0] = std::make_unique<BayInfo_t>();
    EXPECT_EQ(tavuCleanUp(password, &enclosure, "operator", true), 69);
    EXPECT_EQ(enclosure.bwSession, nullptr);
    EXPECT_EQ(enclosure.bays[0], nullptr);
}

TEST(ProductCleanup, UninitialisedBaywardIsNotContacted)
{
    EnclosureInfo_t enclosure;
    enclosure.bwSession.reset(new bw_info_t);
    const SecureBuffer password;
    EXPECT_EQ(tavuCleanUp(password, &enclosure, "operator", false), 0);
    EXPECT_EQ(enclosure.bwSession, nullptr);
}

} // namespace
