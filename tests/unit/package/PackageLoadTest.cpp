// Loading packages made by the builders: signatures in both positions and
// spoiled in each part, unsigned old and new images, broken descriptors,
// missing members, hostile names, the ZV-FC2 tree and decompression bombs.
#include "PackageFixture.h"

#include "PackageFiles.h"
#include "Package/PackageLoad.h"

#include <vector>

namespace {

using namespace package_test;

const std::string twoImages = "--image ZV-ENET:4.10:zvenet.img --image ZV-FC:1.50:zvfc.img";
const std::string oldImages = "--image ZV-ENET:2.02:zvenet.img --image ZV-FC:1.03:zvfc.img";
const std::string fc2Package = "--image ZV-ENET:4.10:zvenet.img --image ZV-FC2:1.20:zvfc2.img";
const std::string top = trustedKey + " --position top";
const std::string bottom = trustedKey + " --position bottom";
constexpr int bombBytes = 48 * 1024 * 1024;

struct Case {
    const char* name;
    std::string packageOptions;
    std::string signOptions; // empty: unsigned
    int result;
    bool verified;       // the signature verified with the trusted certificate
    bool acceptable;     // the slot's answer: may be used as far as signing goes
    std::vector<std::string> present; // in the work directory afterwards
    std::vector<std::string> absent;
    std::vector<std::string> logged;  // texts the library log holds
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> loadLines = {
    "Verifying package signature...", "Extracting package ", "Parsing package information ",
    "ReleaseNotes.htm saved in current directory"};
const std::vector<std::string> failedSignature = {"Package signature verification failed"};
const std::vector<std::string> notLoaded = {"Could not load Zevrin firmware package.",
                                            "Please verify the file path given in the -l parameter."};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Case cases[] = {
    {"SignedPayloadOnTop", twoImages, top, 0, true, true,
     {"zvenet.img", "zvfc.img", "PackageDesc.xml", "zvpackage.binary"}, {"ZVpackage.tar"},
     loadLines},
    {"SignedPayloadBelowBlocks", twoImages, bottom, 0, true, true,
     {"zvenet.img", "zvfc.img", "PackageDesc.xml"}, {"ZVpackage.tar"}, loadLines},
    {"SignedWithoutContext", twoImages, top + " --no-context", 0, true, true, {"zvenet.img"}, {},
     loadLines},
    {"WrongCertificateOnTop", twoImages, otherKey, 0, false, false, {"zvenet.img"}, {},
     loadLines + failedSignature +
         std::vector<std::string>{"the file is not signed with the trusted certificate"}},
    {"WrongCertificateBelow", twoImages, otherKey + " --position bottom", 0, false, false,
     {"zvenet.img"}, {}, loadLines + failedSignature},
    {"OldImagesSignedWithWrongCertificate", oldImages, otherKey, 0, false, false, {"zvenet.img"},
     {}, failedSignature},
    {"PayloadTampered", twoImages, top + " --tamper payload", 212, false, false, {},
     {"zvenet.img"}, failedSignature + notLoaded},
    {"PayloadTamperedBelow", twoImages, bottom + " --tamper payload", 212, false, false, {},
     {"zvenet.img"}, failedSignature + notLoaded},
    {"ContextTampered", twoImages, top + " --tamper context", 0, false, false, {"zvenet.img"}, {},
     failedSignature + std::vector<std::string>{"the signature does not match the file"}},
    {"SignatureTampered", twoImages, bottom + " --tamper signature", 0, false, false,
     {"zvenet.img"}, {}, failedSignature},
    {"SignatureTooLong", twoImages, top + " --tamper longsig", 0, false, false, {"zvenet.img"},
     {}, failedSignature},
    {"TruncatedCertificate", twoImages, top + " --truncate 200", 0, false, false, {"zvenet.img"},
     {}, loadLines + failedSignature},
    {"TruncatedPayload", twoImages, bottom + " --truncate 200", 212, false, false, {},
     {"zvenet.img"}, failedSignature + notLoaded},
    {"UnsignedOldImages", oldImages, "", 0, false, true, {"zvenet.img", "zvfc.img"},
     {"zvpackage.binary"}, loadLines + failedSignature},
    {"UnsignedNewImage", "--image ZV-ENET:2.02:zvenet.img --image ZV-FC:1.40:zvfc.img", "", 0,
     false, false, {"zvenet.img", "zvfc.img"}, {}, failedSignature},
    {"UnsignedImageWithoutThreshold", "--image ZV-ENET:2.02:zvenet.img --image ZV-FC3:1.00:zvfc3.img",
     "", 0, false, false, {"zvenet.img", "zvfc3.img"}, {}, failedSignature},
    {"DescriptorMissing", twoImages + " --no-descriptor", top, 212, true, false, {},
     {"zvenet.img", "PackageDesc.xml"},
     notLoaded + std::vector<std::string>{"Failure in extracting package desc file"}},
    {"DescriptorBroken", twoImages + " --broken-descriptor", top, 212, true, false, {},
     {"zvenet.img"}, notLoaded},
    {"ReleaseNotesMissing", twoImages + " --no-release-notes", top, 7, true, false,
     {"zvenet.img", "zvfc.img"}, {}, notLoaded},
    {"ImageMissingStopsTheImagesAfterIt",
     "--image ZV-ENET:4.10:zvenet.img --image ZV-FC:1.50:zvfc.img "
     "--image ZV-ENETFCOE:4.10:zvenetfcoe.img --omit-image zvfc.img",
     top, 0, true, true, {"zvenet.img"}, {"zvfc.img", "zvenetfcoe.img"},
     loadLines + std::vector<std::string>{"Could not find zvfc.img"}},
    {"HostileMemberNamesStayInside",
     twoImages + " --omit-image zvfc.img --symlink zvfc.img=../../outside.txt "
                 "--member ../outside.txt=x --member /tmp/tavu-package-absolute=x "
                 "--image ZV-FC3:1.00:../escape.img",
     top, 0, true, true, {"zvenet.img"}, {"zvfc.img", "escape.img"},
     std::vector<std::string>{"entry type '2' is not a regular file"}},
    {"NestedTree", fc2Package, top, 0, true, true,
     {"zvfc2.img", "zvfc2/firmware.bin", "zvfc2/etc/version.txt"}, {"zvfc2.tgz"}, loadLines},
    {"NestedTreeSymlinkNotCreated",
     fc2Package + " --tree-symlink link=../../.. --tree-member link/inside.txt=x", top, 0, true,
     true, {"zvfc2/link/inside.txt"}, {"zvfc2.tgz"},
     std::vector<std::string>{"Skipping link in zvfc2.tgz"}},
    // The tree's own archive lies beside the tree: no entry can name it.
    {"NestedTreeEntryNamedLikeItsArchive", fc2Package + " --tree-member zvfc2.tgz=entry", top, 0,
     true, true, {"zvfc2/zvfc2.tgz", "zvfc2/firmware.bin"}, {"zvfc2.tgz"}, loadLines},
    {"NestedTreeDotDot", fc2Package + " --tree-member ../../escaped.txt=x", top, 212, true, false,
     {"zvfc2/firmware.bin"}, {"zvfc2.tgz"},
     notLoaded + std::vector<std::string>{"Refusing ../../escaped.txt"}},
    {"NestedTreeAbsolute", fc2Package + " --tree-member /tmp/tavu-tree-absolute=x", top, 212,
     true, false, {}, {"zvfc2.tgz"},
     std::vector<std::string>{"Refusing /tmp/tavu-tree-absolute"}},
    {"NestedTreeMissing", fc2Package + " --omit-image zvfc2.img", top, 212, true, false, {},
     {"zvfc2.img"}, notLoaded},
    {"PackageBomb", twoImages + " --bomb " + std::to_string(bombBytes), top, 212, true, false, {},
     {"ZVpackage.tar"}, std::vector<std::string>{"refused as a decompression bomb"}},
    {"TreeBomb", fc2Package + " --bomb-tree " + std::to_string(bombBytes), top, 212, true, false,
     {}, {"zvfc2.tgz", "zvfc2/zero.bin"},
     std::vector<std::string>{"zvfc2.img expands beyond"}},
};

class PackageLoadTable : public PackageFixture, public ::testing::WithParamInterface<Case> {};

// The table describes each package, as packageinfo does. A package whose
// signature blocks fail is first loaded for installing, as update and report
// load it: refused at once, and nothing of it unpacked.
TEST_P(PackageLoadTable, ResultSignatureMembersAndLog)
{
    const Case& c = GetParam();
    const std::string package = makePackage("package", c.packageOptions, c.signOptions);
    if (!c.signOptions.empty() && !c.verified) {
        FirmwarePackageInfo refused;
        bool acceptable = true;
        EXPECT_EQ(load(package, refused, acceptable, PackageUse::install), 157);
        EXPECT_FALSE(context_->packageLoaded);
        EXPECT_TRUE(fs::is_empty(work()));
        const std::string text = log();
        EXPECT_NE(text.find("Firmware Signature not valid. Will not continue."),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("Extracting package"), std::string::npos) << text;
        context_.reset();
    }
    FirmwarePackageInfo info;
    bool acceptable = !c.acceptable;
    EXPECT_EQ(load(package, info, acceptable), c.result);
    EXPECT_EQ(context_->packageSignatureValid, c.verified);
    EXPECT_EQ(context_->packageLoaded, c.result == 0);
    if (c.result == 0) {
        EXPECT_EQ(acceptable, c.acceptable);
        EXPECT_FALSE(info.components.empty());
        EXPECT_EQ(info.minimumTavuVersion, "1.00");
        EXPECT_TRUE(fs::exists(start() / "ReleaseNotes.htm"));
        EXPECT_FALSE(inWork("ReleaseNotes.txt"));
    }
    for (const std::string& name : c.present) {
        EXPECT_TRUE(inWork(name)) << name;
    }
    for (const std::string& name : c.absent) {
        EXPECT_FALSE(inWork(name)) << name;
    }
    const std::string text = log();
    for (const std::string& line : c.logged) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
    // Nothing of a hostile name landed outside the work directory.
    for (const char* outside : {"outside.txt", "escape.img", "escaped.txt"}) {
        EXPECT_FALSE(fs::exists(start() / outside)) << outside;
        EXPECT_FALSE(fs::exists(dir_.path() / outside)) << outside;
    }
    EXPECT_FALSE(fs::exists("/tmp/tavu-package-absolute"));
    EXPECT_FALSE(fs::exists("/tmp/tavu-tree-absolute"));
    EXPECT_EQ(fs::symlink_status(work() / "zvfc2" / "link").type() == fs::file_type::symlink,
              false);
}

INSTANTIATE_TEST_SUITE_P(Packages, PackageLoadTable, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.name);
                         });

using PackageLoad = PackageFixture;

TEST_F(PackageLoad, DescribesTheSignedPackage)
{
    const std::string package = makePackage(
        "package", "--image ZV-ENET:4.10:zvenet.img:PN1,PN2 --image ZV-FC2:1.20:zvfc2.img "
                   "--minimum-bw 3.30",
        top);
    FirmwarePackageInfo info;
    bool valid = false;
    ASSERT_EQ(load(package, info, valid), 0);
    EXPECT_TRUE(valid);
    ASSERT_EQ(info.components.size(), 2U);
    EXPECT_EQ(info.components[0].version, "4.10");
    EXPECT_EQ(info.components[0].build, "B4.10");
    EXPECT_EQ(info.components[0].partNumbers, (std::vector<std::string>{"PN1", "PN2"}));
    EXPECT_EQ(info.components[1].imageLocation, "zvfc2.img");
    EXPECT_EQ(info.minimumBwVersion, "3.30");
    EXPECT_EQ(info.major, 4);
    EXPECT_EQ(info.minor, 10);
    // The context keeps its own record.
    ASSERT_NE(context_->package, nullptr);
    EXPECT_EQ(context_->package->components.size(), 2U);
}

TEST_F(PackageLoad, SecondLoadKeepsTheFirstPackage)
{
    const std::string first = makePackage("first", twoImages, top);
    const std::string second =
        makePackage("second", "--image ZV-FC3:1.00:zvfc3.img", otherKey);
    FirmwarePackageInfo info;
    bool valid = false;
    ASSERT_EQ(load(first, info, valid), 0);
    fs::remove(work() / "zvenet.img");
    FirmwarePackageInfo again;
    again.versionText = "untouched";
    bool validAgain = false;
    EXPECT_EQ(load(second, again, validAgain), 0);
    EXPECT_EQ(again.versionText, "untouched"); // the out record is left alone
    EXPECT_TRUE(validAgain);                    // the first package's verdict
    EXPECT_FALSE(inWork("zvenet.img"));         // nothing was read again
    EXPECT_FALSE(inWork("zvfc3.img"));
}

// An image the archive holds but that cannot be written out (here a
// directory stands in its place; on a full disk the write fails) fails the
// load: a package that silently lacks an image would only show later, as
// modules failing their update after the operator confirmed it.
TEST_F(PackageLoad, AnImageThatCannotBeWrittenFailsTheLoad)
{
    const std::string package = makePackage("package", twoImages, top);
    fs::create_directories(work() / "zvfc.img" / "in-the-way");
    FirmwarePackageInfo info;
    bool valid = false;
    EXPECT_EQ(load(package, info, valid), 212);
    EXPECT_FALSE(context_->packageLoaded);
    const std::string text = log();
    EXPECT_NE(text.find("Failure in extracting zvfc.img"), std::string::npos) << text;
    EXPECT_NE(text.find("Could not load Zevrin firmware package."), std::string::npos) << text;
    // The directory in the way is not the package's to remove.
    EXPECT_TRUE(fs::exists(work() / "zvfc.img" / "in-the-way"));
}

TEST_F(PackageLoad, PathLengthAndRelativePaths)
{
    FirmwarePackageInfo info;
    bool valid = false;
    EXPECT_EQ(load("", info, valid), 22);
    EXPECT_EQ(load(std::string(255, 'a'), info, valid), 4);
    EXPECT_NE(log().find("Specified file path is too long"), std::string::npos);
    EXPECT_EQ(load(std::string(254, 'a'), info, valid), 212); // taken, but no such file
    // "./name" means the operator's directory, the parent of the work directory.
    fs::copy_file(makePackage("package", twoImages, top), start() / "fw.bin");
    EXPECT_EQ(load("./fw.bin", info, valid), 0);
    EXPECT_TRUE(valid);
}

TEST_F(PackageLoad, AFailedSignatureNeverReusesAnEarlierPayload)
{
    // The verified payload of an earlier package lies in the work directory.
    const std::string good = makePackage("good", twoImages, top);
    {
        FirmwarePackageInfo info;
        bool valid = false;
        ASSERT_EQ(load(good, info, valid), 0);
    }
    ASSERT_TRUE(inWork("zvpackage.binary"));
    context_.reset();
    // The next package's fingerprint block gives a wrong length, so its
    // blocks cannot be read and it has no payload of its own.
    const std::string broken = makePackage("broken", "--image ZV-FC3:1.00:zvfc3.img", top);
    std::string bytes = tavu::test::readFile(broken);
    const std::string label = "Fingerprint Length: ";
    const std::size_t at = bytes.find(label);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + label.size(), 6, "000001");
    tavu::test::writeFile(broken, bytes);
    FirmwarePackageInfo info;
    bool valid = true;
    EXPECT_EQ(load(broken, info, valid), 0);
    EXPECT_FALSE(valid);
    ASSERT_EQ(info.components.size(), 1U); // this package's image, not the earlier one's
    EXPECT_EQ(info.components[0].imageLocation, "zvfc3.img");
    EXPECT_FALSE(inWork("zvpackage.binary"));
    EXPECT_NE(log().find("the fingerprint block is not valid"), std::string::npos);
}

TEST_F(PackageLoad, DeletePackageFilesRemovesTheMembers)
{
    const std::string package = makePackage("package", fc2Package, top);
    FirmwarePackageInfo info;
    bool valid = false;
    ASSERT_EQ(load(package, info, valid), 0);
    tavu::test::writeFile((work() / "operator.txt").string(), "kept\n");
    deletePackageFiles();
    for (const char* name : {"zvenet.img", "zvfc2.img", "PackageDesc.xml", "zvpackage.binary"}) {
        EXPECT_FALSE(inWork(name)) << name;
    }
    EXPECT_TRUE(inWork("operator.txt"));
    EXPECT_TRUE(inWork("zvfc2/firmware.bin")); // a full tree stays for the work directory's removal
    fs::remove_all(work() / "zvfc2");
    fs::create_directory(work() / "zvfc2");
    deletePackageFiles();
    EXPECT_FALSE(inWork("zvfc2"));
    EXPECT_TRUE(fs::exists(start() / "ReleaseNotes.htm")); // the operator's copy stays
}

TEST_F(PackageLoad, DownloadSlotChecksAndHidesThePassword)
{
    TavuOperations operations;
    EXPECT_EQ(operations.downloadPackage("HTTP://127.0.0.1/p.bin", "p.bin"), 19);
    EXPECT_EQ(operations.downloadPackage("file:///etc/passwd", "p.bin"), 19);
    EXPECT_EQ(operations.downloadPackage("http://127.0.0.1/p.bin", ""), 22);
    // Nothing listens on port 1 of the loopback address: the download fails
    // at once, after the request was logged.
    EXPECT_NE(operations.downloadPackage("ftp://user:secret@127.0.0.1:1/p.bin", "p.bin"), 0);
    const std::string text = log();
    EXPECT_NE(text.find("Downloading from remote URL: ftp://user:****@127.0.0.1:1/p.bin"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_FALSE(inWork("p.bin"));
}

} // namespace
