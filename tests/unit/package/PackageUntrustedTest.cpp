// A program built without a trusted signing certificate: a package signed
// correctly still fails verification, and the library log says why.
#include "PackageFixture.h"

#include "SignedFile.h"

namespace {

using namespace package_test;

using UntrustingBuild = PackageFixture;

TEST_F(UntrustingBuild, TrustsNoSignature)
{
    const std::string package = makePackage(
        "package", "--image ZV-ENET:4.10:zvenet.img", trustedKey + " --position bottom");
    FirmwarePackageInfo info;
    bool valid = true;
    EXPECT_EQ(load(package, info, valid), 0); // still described
    EXPECT_FALSE(valid);
    EXPECT_FALSE(context_->packageSignatureValid);
    const std::string text = log();
    EXPECT_NE(text.find(signedfile::kNoTrustedCertificateNote), std::string::npos) << text;
    EXPECT_NE(text.find("this build trusts no signing certificate"), std::string::npos) << text;
    EXPECT_NE(text.find("Package signature verification failed"), std::string::npos) << text;
}

} // namespace
