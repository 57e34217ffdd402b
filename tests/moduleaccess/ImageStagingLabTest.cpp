// Image staging against the simulator's module farm: the Fibre Channel
// images once per run however many threads race for them (counted in the
// farm's journal), and the Ethernet image with the package descriptor.
#include "FarmControl.h"
#include "ModuleAccess/ImageStaging.h"
#include "SshLab.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <latch>
#include <string>
#include <thread>
#include <vector>

using namespace tavu::test;
namespace fs = std::filesystem;

namespace {

// Drives the three staging calls against farm modules, mostly from several threads at once, and
// checks return codes, the modules' trees, the farm's count of uploads and the log text. race()
// supplies the threads, lets them go together and hands back one result for each. The fixture
// gives every test its own work directory, where the local images are written under relative
// names, and its own log capture. The record that a Fibre Channel image is already staged belongs
// to the process and not to the fixture, so each of those images has a single test whose steps
// depend on their order.
const FarmModule staging{"127.0.10.11", "modpass1"};
const FarmModule partner{"127.0.10.12", "modpass2"};
const FarmModule enet{"127.0.10.15", "modpass5"};

// Runs `stage` on `count` threads released together; their results.
template <typename Stage> std::vector<int> race(int count, Stage stage)
{
    // Starts at -1 so that a thread that never stored its result can't pass for a success of 0.
    // The vector has its full size before any thread starts, and each thread writes only its own
    // element, so no lock is needed.
    std::vector<int> results(static_cast<std::size_t>(count), -1);
    // The latch opens only when `count` threads have arrived, so it must match the number started
    // below; with fewer, they would all wait forever.
    std::latch start(count);
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&start, &results, &stage, i] {
            start.arrive_and_wait();
            results[static_cast<std::size_t>(i)] = stage();
        });
    }
    // The threads hold references to results, start and stage, so all of them must end before this
    // function returns.
    for (std::thread& thread : threads) {
        thread.join();
    }
    return results;
}

class ImageStagingLab : public ::testing::Test {
protected:
    // A planted fault is held by the farm, not by this object, so one left unused could hit the
    // next test.
    void TearDown() override { farmControl({{"command", "clearModuleFaults"}}); }

    ScratchWorkDir scratch_;
    LogCapture log_;
};

} // namespace

// One test for the whole life of the first-generation flag in this process:
// a failed attempt leaves it clear, the racing threads set it, later calls
// find it set.
TEST_F(ImageStagingLab, FcImageOncePerRunWhateverTheRace)
{
    const std::vector<char> image = randomBytes(3000000, 11);
    writeBytes("zvfc.img", image);
    // A different, shorter file already sits at the destination, so the comparison after the race
    // shows that the upload replaced it.
    writeBytes(farmTreeFile(staging, "/images/archives/zvfc.img"), randomBytes(100, 12));

    refuseNextLogin(staging);
    EXPECT_EQ(transfer_fc_image(staging.address, "zvfc.img", SecureBuffer(staging.password)), 55);
    EXPECT_EQ(log_.count("SFTP create failed"), 1);
    // The refused name returns 1 and, like the refused login before it, must not mark the image as
    // staged, or the race below would upload nothing.
    EXPECT_EQ(transfer_fc_image(staging.address, "../zvfc.img", SecureBuffer(staging.password)), 1);

    const std::vector<int> results = race(6, [] {
        return transfer_fc_image(staging.address, "zvfc.img", SecureBuffer(staging.password));
    });
    EXPECT_EQ(results, std::vector<int>(6, 0));
    EXPECT_EQ(readBytes(farmTreeFile(staging, "/images/archives/zvfc.img")), image);
    // The threads that did not upload still return 0, so only the farm's count shows that six
    // calls led to one upload.
    EXPECT_EQ(farmUploadsOf(staging.address, "/images/archives/zvfc.img"), 1U);

    // Staged: another module is not even contacted.
    EXPECT_EQ(transfer_fc_image(partner.address, "zvfc.img", SecureBuffer(partner.password)), 0);
    EXPECT_FALSE(pathExists(farmTreeFile(partner, "/images/archives/zvfc.img")));
}

TEST_F(ImageStagingLab, Fc2TreeOncePerRunReplacingAnOldTree)
{
    fs::create_directories("zvfc2/sub");
    writeBytes("zvfc2/a.bin", randomBytes(400000, 13));
    writeBytes("zvfc2/sub/b.bin", randomBytes(700000, 14));
    // This directory has no counterpart in the local tree. Its absence at the end shows that the
    // old tree was removed, not merged with the new one.
    fs::create_directories(farmTreeFile(partner, "/images/archives/zvfc2/old"));
    writeBytes(farmTreeFile(partner, "/images/archives/zvfc2/old/stale.bin"), randomBytes(10, 15));

    const std::vector<int> results = race(4, [] {
        // The call sends the local zvfc2 tree although the name passed is "ignored", so that
        // argument does not choose what is sent.
        return transfer_fc2_image(partner.address, "ignored", SecureBuffer(partner.password));
    });
    EXPECT_EQ(results, std::vector<int>(4, 0));
    EXPECT_EQ(readBytes(farmTreeFile(partner, "/images/archives/zvfc2/a.bin")),
              readBytes("zvfc2/a.bin"));
    EXPECT_EQ(readBytes(farmTreeFile(partner, "/images/archives/zvfc2/sub/b.bin")),
              readBytes("zvfc2/sub/b.bin"));
    EXPECT_FALSE(pathExists(farmTreeFile(partner, "/images/archives/zvfc2/old")));
    EXPECT_EQ(farmUploadsOf(partner.address, "/images/archives/zvfc2/sub/b.bin"), 1U);
    // The two messages add up to the four threads: one transferred the tree and three found it
    // done.
    EXPECT_EQ(log_.count("ZVFC2 image transferred successfully to /images/archives/zvfc2"), 1);
    EXPECT_EQ(log_.count("ZVFC2 image already transfered"), 3);
}

TEST_F(ImageStagingLab, EthernetImageAndDescriptor)
{
    const std::vector<char> image = randomBytes(8000000, 16);
    const std::vector<char> descriptor = randomBytes(2000, 17);
    writeBytes("zvenet.img", image);
    writeBytes("PackageDesc.xml", descriptor);

    // Two modules at once, as their update threads do.
    const FarmModule* modules[] = {&enet, &partner};
    // The shared atomic counter gives one thread index 0 and the other index 1, so the thread
    // count must equal the number of entries in modules.
    const std::vector<int> results = race(2, [&modules] {
        static std::atomic<int> next{0};
        const FarmModule& module = *modules[next++];
        return transfer_imagefiles(module.address, "zvenet.img", SecureBuffer(module.password));
    });
    EXPECT_EQ(results, std::vector<int>(2, 0));
    for (const FarmModule* module : modules) {
        EXPECT_EQ(readBytes(farmTreeFile(*module, "/tmp/update.firmware/zvenet.img")), image);
        EXPECT_EQ(readBytes(farmTreeFile(*module, "/tmp/queued.firmware/PackageDesc.xml")),
                  descriptor);
    }

    struct Case {
        const char* name;
        const char* imageName;
        long dropAfterKiB;     // the connection is cut after this much, or 0
        const char* removeDir; // a module directory that is missing, or null
        bool withDescriptor;
        int expected;
        const char* message;
    };
    const Case cases[] = {
        {"dropped upload", "zvenet.img", 1024, nullptr, true, 49, "ZVEnet image transfer failed"},
        {"write refused", "zvenet.img", 0, "/tmp/update.firmware", true, 46,
         "ZVEnet image transfer failed"},
        {"no descriptor", "zvenet.img", 0, nullptr, false, 23,
         "ZVEnet package xml file transfer failed"},
        {"descriptor refused", "zvenet.img", 0, "/tmp/queued.firmware", true, 46,
         "ZVEnet package xml file transfer failed"},
        {"not a plain name", "/etc/passwd", 0, nullptr, true, 1, "is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture for each row: two rows expect the same image message, and two the same
        // descriptor message, so a shared count of exactly 1 would not hold.
        LogCapture log;
        // The image has 8000000 bytes, about 7812 KiB, so a cut after 1024 KiB falls in the middle
        // of its upload.
        if (c.dropAfterKiB > 0) {
            farmControl({{"command", "moduleFault"},
                         {"kind", "drop"},
                         {"address", enet.address},
                         {"afterKiB", c.dropAfterKiB},
                         {"count", 1}});
        }
        if (c.removeDir != nullptr) {
            fs::remove_all(farmTreeFile(enet, c.removeDir));
        }
        if (!c.withDescriptor) {
            fs::remove("PackageDesc.xml");
        }
        EXPECT_EQ(transfer_imagefiles(enet.address, c.imageName, SecureBuffer(enet.password)),
                  c.expected);
        EXPECT_EQ(log.count(c.message), 1);
        // The rows share one module, so the directory, the descriptor and the fault state are all
        // put back before the next row runs.
        if (c.removeDir != nullptr) {
            fs::create_directory(farmTreeFile(enet, c.removeDir));
        }
        writeBytes("PackageDesc.xml", descriptor);
        farmControl({{"command", "clearModuleFaults"}});
    }
}
