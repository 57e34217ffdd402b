// Re-reading a module while others hold its bay record: readers on other
// threads see whole readings only, the record stays where it is, and what the
// run wrote meanwhile survives the reading.
#include "Enclosure/BayRefresh.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>

namespace {

std::unique_ptr<EnclosureInfo_t> enclosureWithBay()
{
    auto enclosure = std::make_unique<EnclosureInfo_t>();
    enclosure->serialNumber = "ENC0001";
    enclosure->bayCount = 8;
    auto bay = std::make_unique<BayInfo_t>();
    bay->bayNumber = 1;
    bay->firmwareRevision = "0";
    bay->firmwareVersion = "0 build-0";
    enclosure->bays[0] = std::move(bay);
    return enclosure;
}

// A reading writes its fields one after the other, as a module reading
// over SSH does; a reader of the shared record must never find the version
// of one reading beside the revision or role of another.
TEST(BayRefresh, ReadersSeeWholeReadingsInTheSameRecord)
{
    const auto enclosure = enclosureWithBay();
    BayInfo_t* const held = enclosure->bays[0].get();
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::atomic<int> looks{0};
    std::thread poll([&] {
        while (!done.load()) {
            const auto hold = readBays(*enclosure);
            const BayInfo_t& bay = *enclosure->bays[0];
            const std::string expected =
                bay.firmwareRevision + " build-" + std::to_string(bay.zvmMode);
            if (bay.firmwareVersion != expected ||
                bay.firmwareRevision != std::to_string(bay.zvmMode)) {
                ++mixed;
            }
            ++looks;
        }
    });
    for (int reading = 1; reading <= 300; ++reading) {
        const int result = refreshBay(*enclosure, *held, [reading](BayInfo_t& local) {
            local.firmwareRevision = std::to_string(reading);
            std::this_thread::yield();
            local.zvmMode = reading;
            std::this_thread::yield();
            local.firmwareVersion = std::to_string(reading) + " build-" + std::to_string(reading);
            return 0;
        });
        ASSERT_EQ(result, 0);
    }
    while (looks.load() < 300) {
        std::this_thread::yield();
    }
    done = true;
    poll.join();
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(enclosure->bays[0].get(), held);
    EXPECT_EQ(held->firmwareVersion, "300 build-300");
}

// A reading replaces the module's state only: what the run decided about the
// module and its progress stay, and so does a result text that another
// thread wrote while the module was being read.
TEST(BayRefresh, KeepsWhatTheRunWroteMeanwhile)
{
    const struct {
        const char* name;
        const char* readingText; // null: the reading leaves the text alone
        const char* writtenMeanwhile;
        const char* textAfter;
        int result;
    } cases[] = {
        {"reading fails with its text", "Unable to setup command session", nullptr,
         "Unable to setup command session", 52},
        {"reading leaves the text", nullptr, nullptr, "Update needed (newer firmware version)", 0},
        {"text written meanwhile", nullptr, "Lost communication with module",
         "Lost communication with module", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto enclosure = enclosureWithBay();
        BayInfo_t& bay = *enclosure->bays[0];
        bay.resultText.set("Update needed (newer firmware version)");
        bay.okToUpgrade = 1;
        bay.toBeUpdated = true;
        bay.imageApplied = true;
        bay.percent = 40;
        bay.updateContext = std::make_unique<ModuleUpdateContext>();
        ModuleUpdateContext* const context = bay.updateContext.get();
        const int result = refreshBay(*enclosure, bay, [&](BayInfo_t& local) {
            // The local record is not the bay's: the run's fields there are
            // a fresh record's, and must not travel back.
            EXPECT_EQ(local.okToUpgrade, 0);
            local.moduleAddress = "127.0.10.11";
            local.presence = presencePresent;
            if (c.readingText != nullptr) {
                local.resultText.set(c.readingText);
            }
            if (c.writtenMeanwhile != nullptr) {
                updateBay(*enclosure, [&bay, &c] { bay.resultText.set(c.writtenMeanwhile); });
            }
            return c.result;
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(bay.moduleAddress, "127.0.10.11");
        EXPECT_EQ(bay.presence, presencePresent);
        EXPECT_EQ(bay.resultText.get(), c.textAfter);
        EXPECT_EQ(bay.okToUpgrade, 1);
        EXPECT_TRUE(bay.toBeUpdated);
        EXPECT_TRUE(bay.imageApplied);
        EXPECT_EQ(bay.percent.load(), 40);
        EXPECT_EQ(bay.updateContext.get(), context);
    }
}

} // namespace
