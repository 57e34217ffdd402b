// Reading "PackageDesc.xml" into the package records, and what the reader
// refuses to do with hostile descriptors.
#include "Package/PackageDescription.h"

#include "PackageFixtures.h"
#include "TavuLog.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

using tavu::test::readFile;
using tavu::test::ScopedCurrentDirectory;
using tavu::test::TempDir;
using tavu::test::writeFile;

// The pieces of one image element. The defaults make an image the reader accepts, so a case sets
// just the part it is about.
struct Image {
    std::string type;
    std::string location;
    std::string versionId = "1.10";
    std::string buildId = "B1";
    std::string more = "<Hardware>111111-B21</Hardware>"; // the optional and repeated elements
};

std::string imageXml(const Image& image)
{
    // Values go in without escaping, so a case can smuggle in elements: one closes ImageLocation
    // inside its location value and opens a second one.
    return "<Image><ImageType>" + image.type + "</ImageType><ImageLocation>" + image.location +
           "</ImageLocation><Version><VersionID>" + image.versionId + "</VersionID><BuildID>" +
           image.buildId + "</BuildID></Version>" + image.more + "</Image>";
}

std::string descriptor(const std::vector<Image>& images, const std::string& packageValues = "",
                       const std::string& root = "PackageDesc")
{
    std::string images_xml;
    for (const Image& image : images) {
        images_xml += imageXml(image);
    }
    return "<?xml version=\"1.0\"?>\n<" + root + ">" + packageValues + "<Images>" + images_xml +
           "</Images></" + root + ">\n";
}

class PackageDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { getLogger()->setPath(dir_.file("tavu.log")); }
    void TearDown() override { getLogger()->setPath(""); }

    // Writes the descriptor and reads it as the loader does.
    int load(const std::string& text, PackageDescription& package)
    {
        writeFile(dir_.file("PackageDesc.xml"), text);
        // The calls that take just the record are given no path, and parsePackageDescription gets
        // a bare file name, so the current directory decides which descriptor is read. inDir must
        // live until the last of them.
        const ScopedCurrentDirectory inDir(dir_.path());
        // Each step runs only if the ones before it returned 0, so load returns the code of the
        // first failure and the later steps leave the record untouched.
        int result = getMinimumTavuVersion(package);
        if (result == 0) {
            result = getMinimumBwVersion(package);
        }
        if (result == 0) {
            result = getIpv6Support(package);
        }
        if (result == 0) {
            result = parsePackageDescription("PackageDesc.xml", package);
        }
        if (result == 0) {
            result = getSupportedWsdlVersions(package);
        }
        return result;
    }
    std::string log() const { return readFile(dir_.file("tavu.log")); }

    TempDir dir_;
};

TEST_F(PackageDescriptionTest, EveryElementReachesItsField)
{
    const std::string values =
        "<TAVU><MinimumVersion>1.40</MinimumVersion></TAVU>"
        "<BW><MinimumVersion>3.60</MinimumVersion></BW>"
        "<WSDL><SupportedVersion>A</SupportedVersion><SupportedVersion>B &amp; C"
        "</SupportedVersion></WSDL><Ipv6Support>no matter</Ipv6Support>";
    // The document order differs from the order of the expected components below, so the test can
    // tell which of the two a result follows.
    const std::vector<Image> images = {
        {"ZV-G2ENET", "zvg2enet.img", "1.10", "G2", "<Hardware>g2</Hardware>"},
        {"ZV-FC", "zvfc.img", "1.04", "FC",
         "<SoftResetThreshold>1.02</SoftResetThreshold>"
         "<FIPSCompliant>YES</FIPSCompliant><Hardware>h1</Hardware>"
         "<Other/><Hardware>h2</Hardware>"},
        {"ZV-RACK", "zvrack.img"},
        {"ZV-ENET", "zvenet.img", "4.45", "E445",
         "<FIPSCompliant>true</FIPSCompliant><Hardware>e</Hardware>"},
        {"ZV-FC2", "zvfc2.img", "1.a", "F2", "<Hardware>f2</Hardware>"},
        {"ZV-FC3", "zvfc3.img", "-2.07", "F3",
         "<FIPSCompliant>yes</FIPSCompliant><Hardware>f3</Hardware>"},
        {"ZV-ENETFCOE", "zvenetfcoe.img", "3.10", "EF", "<Hardware>ef</Hardware>"},
        {"ZV-G2ENETFCOE", "zvg2enetfcoe.img", "2.01", "GF", "<Hardware>gf</Hardware>"},
    };
    PackageDescription package;
    ASSERT_EQ(load(descriptor(images, values), package), 0);
    EXPECT_EQ(package.minimumTavuVersion, "1.40");
    EXPECT_EQ(package.minimumBwVersion, "3.60");
    EXPECT_EQ(package.zvemModes, (std::vector<std::string>{"A", "B & C"}));
    // The element's presence is what counts: its text is "no matter" and the flag is still true.
    EXPECT_TRUE(package.ipv6Supported);
    EXPECT_EQ(package.versionText, "4.45"); // from ZV-ENET, the numbers from ZV-G2ENET
    // The version "1.10" is read as two whole numbers, so the minor part is 10 and not 1.
    EXPECT_EQ(package.major, 1);
    EXPECT_EQ(package.minor, 10);

    struct Expected {
        int type;
        const char* location;
        const char* version;
        const char* build;
        int major;
        int minor;
        bool fips;
        const char* threshold;
        std::vector<std::string> hardware;
    };
    // Components come in a fixed order of types, not in document order: ZV-ENET is fourth in the
    // descriptor and first here. ZV-RACK is not among them, so eight images give seven components.
    const std::vector<Expected> expected = {
        {MODULE_TYPE_ZV_ENET, "zvenet.img", "4.45", "E445", 4, 45, false, "", {"e"}},
        {MODULE_TYPE_ZV_FC, "zvfc.img", "1.04", "FC", 1, 4, true, "1.02", {"h1", "h2"}},
        {MODULE_TYPE_ZV_FC2, "zvfc2.img", "1.a", "F2", 1, -1, false, "", {"f2"}},
        {MODULE_TYPE_ZV_FC3, "zvfc3.img", "-2.07", "F3", -2, 7, true, "", {"f3"}},
        {MODULE_TYPE_ZV_ENETFCOE, "zvenetfcoe.img", "3.10", "EF", 3, 10, false, "", {"ef"}},
        {MODULE_TYPE_ZV_G2ENET, "zvg2enet.img", "1.10", "G2", 1, 10, false, "", {"g2"}},
        {MODULE_TYPE_ZV_G2ENETFCOE, "zvg2enetfcoe.img", "2.01", "GF", 2, 1, false, "", {"gf"}},
    };
    ASSERT_EQ(package.components.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].location);
        const ImageInfo& image = package.components[i];
        EXPECT_EQ(image.moduleType, expected[i].type);
        EXPECT_EQ(image.imageLocation, expected[i].location);
        EXPECT_EQ(image.version, expected[i].version);
        EXPECT_EQ(image.build, expected[i].build);
        EXPECT_EQ(image.major, expected[i].major);
        // A part that is no number does not reject the image: "1.a" gives major 1 and minor -1. A
        // sign is kept and a leading zero dropped, so "-2.07" gives -2 and 7.
        EXPECT_EQ(image.minor, expected[i].minor);
        // YES and yes both count as compliant; the text true does not, and neither does a missing
        // element.
        EXPECT_EQ(image.fipsCompliant, expected[i].fips);
        EXPECT_EQ(image.softResetThreshold, expected[i].threshold);
        // All Hardware elements are collected, even with another element between them, as with h1
        // and h2 of ZV-FC.
        EXPECT_EQ(image.partNumbers, expected[i].hardware);
    }

    packageDocument document;
    // load wrote the descriptor into dir_, so it can be read again here, by its full path because
    // the current directory was set for load alone.
    ASSERT_EQ(loadPkgDescription(dir_.file("PackageDesc.xml"), document), 0);
    std::vector<std::string> names;
    EXPECT_EQ(getImageNames(names, document), 0);
    // The names keep document order and include zvrack.img, which the components leave out. Asking
    // for the ZV-RACK type below finds its record too.
    EXPECT_EQ(names, (std::vector<std::string>{"zvg2enet.img", "zvfc.img", "zvrack.img",
                                               "zvenet.img", "zvfc2.img", "zvfc3.img",
                                               "zvenetfcoe.img", "zvg2enetfcoe.img"}));
    const std::optional<ImageInfo> rack = xml_get_module_Info(MODULE_TYPE_ZV_RACK, document);
    ASSERT_TRUE(rack.has_value());
    EXPECT_EQ(rack->imageLocation, "zvrack.img");
    // A number that is no module type must give an empty optional and a log line, not some other
    // module's record.
    for (const int unknown : {-1, 8, 100}) {
        EXPECT_FALSE(xml_get_module_Info(unknown, document).has_value());
    }
    EXPECT_NE(log().find("Unknown module type passed to funcion xml_get_module_Info"),
              std::string::npos);
}

struct ImageCase {
    const char* what;
    std::vector<Image> images;
    bool found;           // a ZV-FC image is read
    const char* location; // its location when found
    const char* logLine;  // a line the log must hold, or null
};

TEST_F(PackageDescriptionTest, AnImageWithMissingOrUnsafeElementsIsLeftOut)
{
    const std::string hw = "<Hardware>h</Hardware>";
    // The cases draw the line between optional and required: an image without SoftResetThreshold
    // is kept, one without Hardware is dropped. VersionID needs exactly two parts, so 12 and 1.2.3
    // are both refused. A location must be a bare file name: a directory part, a leading slash or
    // .. drops the image.
    const std::vector<ImageCase> cases = {
        {"first of two images of one type wins",
         {{"ZV-FC", "one.img"}, {"ZV-FC", "two.img"}},
         true,
         "one.img",
         nullptr},
        {"type written in lower case",
         {{"zv-fc", "lower.img"}},
         false,
         nullptr,
         "Information for module type ZV-FC is not available in this package"},
        {"unknown type only", {{"ZV-QUANTUM", "q.img"}}, false, nullptr, nullptr},
        {"no SoftResetThreshold",
         {{"ZV-FC", "fc.img"}},
         true,
         "fc.img",
         "failed xml_getChild_ByName for SoftResetThreshold"},
        {"repeated ImageLocation: the first",
         {{"ZV-FC", "a.img</ImageLocation><ImageLocation>b.img"}},
         true,
         "a.img",
         nullptr},
        {"no Hardware",
         {{"ZV-FC", "fc.img", "1.0", "B", ""}},
         false,
         nullptr,
         "failed xml_getChild_ByName for Hardware"},
        {"empty Hardware",
         {{"ZV-FC", "fc.img", "1.0", "B", "<Hardware></Hardware>"}},
         false,
         nullptr,
         "xmlNodeListGetString failed"},
        {"empty BuildID",
         {{"ZV-FC", "fc.img", "1.0", ""}},
         false,
         nullptr,
         "xmlNodeListGetString failed"},
        {"VersionID of one part", {{"ZV-FC", "fc.img", "12"}}, false, nullptr, nullptr},
        {"VersionID of three parts", {{"ZV-FC", "fc.img", "1.2.3"}}, false, nullptr, nullptr},
        {"location with a directory", {{"ZV-FC", "dir/fc.img"}}, false, nullptr, nullptr},
        {"location leaving the directory", {{"ZV-FC", "../fc.img"}}, false, nullptr, nullptr},
        {"absolute location", {{"ZV-FC", "/etc/passwd"}}, false, nullptr, nullptr},
        {"location ..", {{"ZV-FC", ".."}}, false, nullptr, nullptr},
        {"empty location", {{"ZV-FC", ""}}, false, nullptr, "xmlNodeListGetString failed"},
    };
    for (const ImageCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Otherwise a line logged by an earlier case could satisfy the logLine of a later one.
        std::filesystem::remove(dir_.file("tavu.log"));
        PackageDescription package;
        // A bad image is no failure of the load: the result stays 0 and the image is just absent
        // from components, so a caller has to look there.
        ASSERT_EQ(load(descriptor(test.images), package), 0);
        if (test.found) {
            ASSERT_EQ(package.components.size(), 1U);
            EXPECT_EQ(package.components[0].imageLocation, test.location);
        } else {
            EXPECT_TRUE(package.components.empty());
        }
        if (test.logLine != nullptr) {
            EXPECT_NE(log().find(test.logLine), std::string::npos) << log();
        }
        // No name that leaves the work directory is ever handed to extraction.
        packageDocument document;
        ASSERT_EQ(loadPkgDescription(dir_.file("PackageDesc.xml"), document), 0);
        std::vector<std::string> names;
        (void)getImageNames(names, document);
        // These names are taken from the document and not from the filtered components, so the bar
        // on unsafe locations has to hold on this path as well. An empty list passes, since a
        // refused name may simply be absent.
        for (const std::string& name : names) {
            EXPECT_EQ(name.find_first_of("/\\"), std::string::npos);
            EXPECT_NE(name, "..");
        }
    }
}

struct ValueCase {
    const char* what;
    std::string values;
    int result;
    const char* logLine;
};

TEST_F(PackageDescriptionTest, PackageValuesMissingAreNoErrorEmptyAreOne)
{
    // Leaving out TAVU, BW or WSDL altogether is fine. A TAVU that is there without a
    // MinimumVersion, or with an empty one, gives 1. WSDL may lack SupportedVersion, but an empty
    // one fails even after a good one. In the last case the second TAVU would fail by itself, so
    // the 0 shows that the first is the one read.
    const std::vector<ValueCase> cases = {
        {"nothing at all", "", 0, "WSDL tag not found"},
        {"TAVU without MinimumVersion", "<TAVU/>", 1,
         "Failed to read minimum version information for TAVU"},
        {"TAVU with an empty MinimumVersion", "<TAVU><MinimumVersion/></TAVU>", 1, nullptr},
        {"BW with an empty MinimumVersion", "<BW><MinimumVersion></MinimumVersion></BW>", 1,
         "Failed to read minimum firmware version information for Bayward"},
        {"WSDL without SupportedVersion", "<WSDL/>", 0, nullptr},
        {"an empty SupportedVersion",
         "<WSDL><SupportedVersion>A</SupportedVersion><SupportedVersion/></WSDL>", 1,
         "Failed to read supported firmware modes"},
        {"repeated TAVU: the first", "<TAVU><MinimumVersion>1</MinimumVersion></TAVU><TAVU/>", 0,
         nullptr},
    };
    for (const ValueCase& test : cases) {
        SCOPED_TRACE(test.what);
        PackageDescription package;
        EXPECT_EQ(load(descriptor({{"ZV-ENET", "zvenet.img"}}, test.values), package), test.result);
        if (test.logLine != nullptr) {
            EXPECT_NE(log().find(test.logLine), std::string::npos);
        }
        // No case has an Ipv6Support element, so the flag stays false, also where the load stopped
        // early.
        EXPECT_FALSE(package.ipv6Supported);
    }
}

struct DocumentCase {
    const char* what;
    std::string text;
    int result;
};

TEST_F(PackageDescriptionTest, ForeignHugeAndHostileDocumentsAreRefused)
{
    const std::string secret = dir_.file("secret.txt");
    writeFile(secret, "TOPSECRET");
    // The DTD defines leak as the content of the secret file, so a reader that followed both would
    // put TOPSECRET into MinimumVersion.
    writeFile(dir_.file("evil.dtd"), "<!ENTITY leak SYSTEM \"file://" + secret + "\">");
    // Together with the root, 301 elements are open at the innermost point. The tags all match, so
    // the depth is what gets the document refused.
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<n>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += "</n>";
    }
    // Each entity from b to k refers ten times to the one before it. a holds 10 characters, b
    // expands to 100, and k, ten steps after a, to 10 to the power of 11, from a document of less
    // than a kilobyte.
    std::string laughs = "<!DOCTYPE PackageDesc [<!ENTITY a \"hahahahaha\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        std::string refs;
        for (int i = 0; i < 10; ++i) {
            refs += std::string("&") + static_cast<char>(c - 1) + ";";
        }
        laughs += std::string("<!ENTITY ") + c + " \"" + refs + "\">";
    }
    laughs += "]><PackageDesc><TAVU><MinimumVersion>&k;</MinimumVersion></TAVU></PackageDesc>";
    // 148 means that the document was parsed but its root has a foreign name, 146 that it was not
    // accepted by the parsing step. In the oversized case the comment text alone fills
    // maxDescriptorBytes, so the tags around it push the file over the bound. The entity cases put
    // their reference into MinimumVersion, where an expansion would show up in the record.
    const std::vector<DocumentCase> cases = {
        {"root PackageDescription",
         descriptor({{"ZV-ENET", "zvenet.img"}}, "", "PackageDescription"), 0},
        {"foreign root", descriptor({{"ZV-ENET", "zvenet.img"}}, "", "Firmware"), 148},
        {"not XML", "PackageDesc: zvenet.img\n", 146},
        {"empty file", "", 146},
        {"cut short", descriptor({{"ZV-ENET", "zvenet.img"}}).substr(0, 60), 146},
        {"nested too deeply", "<PackageDesc>" + deep + "</PackageDesc>", 146},
        {"larger than a descriptor can be",
         "<PackageDesc><!--" + std::string(maxDescriptorBytes, 'c') + "--></PackageDesc>", 146},
        {"external entity",
         "<!DOCTYPE PackageDesc [<!ENTITY leak SYSTEM \"file://" + secret +
             "\">]><PackageDesc><TAVU><MinimumVersion>&leak;</MinimumVersion></TAVU></PackageDesc>",
         146},
        {"external DTD with the entity",
         "<!DOCTYPE PackageDesc SYSTEM \"file://" + dir_.file("evil.dtd") +
             "\"><PackageDesc><TAVU><MinimumVersion>&leak;</MinimumVersion></TAVU></PackageDesc>",
         1}, // the DTD stays unread, so the reference stays empty
        {"parameter entity",
         "<!DOCTYPE PackageDesc [<!ENTITY % p SYSTEM \"file://" + dir_.file("evil.dtd") +
             "\"> %p;]><PackageDesc><TAVU><MinimumVersion>&leak;</MinimumVersion></TAVU>"
             "</PackageDesc>",
         146},
        {"entity expansion bomb", laughs, 146},
    };
    // Nonblocking matters: with no event queued the read below returns -1 at once, where a
    // blocking one would hang the test.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    // The watches are added after both files were written, since opening them for writing would
    // itself queue IN_OPEN events.
    ASSERT_GE(inotify_add_watch(watcher, secret.c_str(), IN_OPEN | IN_ACCESS), 0);
    ASSERT_GE(inotify_add_watch(watcher, dir_.file("evil.dtd").c_str(), IN_OPEN | IN_ACCESS), 0);
    for (const DocumentCase& test : cases) {
        SCOPED_TRACE(test.what);
        PackageDescription package;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(load(test.text, package), test.result);
        // The result code alone would not show a parser that expanded the bomb first and failed
        // afterwards; the time bound does, and the size check below catches expanded text left in
        // the record.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(package.minimumTavuVersion.find("TOPSECRET"), std::string::npos);
        EXPECT_LT(package.minimumTavuVersion.size(), 100U);
    }
    // Neither the entity's file nor the DTD was ever opened.
    char events[4096];
    // -1 is the wanted result: had either file been opened, read would return the bytes of at
    // least one event. The buffer must be larger than one event, or read would fail with -1 for
    // that reason instead.
    EXPECT_EQ(read(watcher, events, sizeof events), -1);
    close(watcher);
    EXPECT_NE(log().find("Document of the wrong type, root node must be either PackageDesc or "
                         "PackageDescription"),
              std::string::npos);
    EXPECT_NE(log().find("Failed to load the package description file"), std::string::npos);
    EXPECT_NE(log().find("ErrorCode :146  Error :XML parsing of description file failed"),
              std::string::npos);
}

} // namespace
