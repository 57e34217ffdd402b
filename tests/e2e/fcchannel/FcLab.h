// What the Ferlo channel's lab tests share: a Bayward session, the simulated
// Fibre Channel modules of "enclosure8-domain" (bay 7 a ZV-FC, bays 3 and 4
// ZV-FC2, bay 8 a ZV-FC3), the block exchanges the simulator journaled, and a
// clock that records every pause the channel takes.
#pragma once

#include "../bwclient/BwLab.h"
#include "FcChannel.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace tavu::test {

inline constexpr int kFirstGenerationBay = 7;
inline constexpr int kSecondGenerationBay = 3;
inline constexpr int kThirdModelBay = 8;

// The process's clock, with a record of every pause asked of it.
class RecordingClock final : public platform::Clock {
public:
    explicit RecordingClock(platform::Clock& real) : real_(real) {}
    TimePoint now() override { return real_.now(); }
    void sleepFor(Duration duration) override
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            pauses_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(duration));
        }
        real_.sleepFor(duration);
    }
    // The pauses since the last call, in milliseconds.
    std::vector<long> take()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        std::vector<long> out;
        for (const auto& pause : pauses_) {
            out.push_back(static_cast<long>(pause.count()));
        }
        pauses_.clear();
        return out;
    }

private:
    platform::Clock& real_;
    std::mutex mutex_;
    std::vector<std::chrono::milliseconds> pauses_;
};

inline std::size_t countOf(const std::vector<long>& pauses, long ms)
{
    std::size_t n = 0;
    for (const long each : pauses) {
        n += each == ms ? 1 : 0;
    }
    return n;
}

// A block exchange the simulated Bayward took.
struct BlockEvent {
    std::string operation; // "get" or "set"
    int bay = 0;
    int block = 0;
    std::string data; // hex written (set only)
};

class FcLabTest : public BwLabTest {
protected:
    void SetUp() override
    {
        BwLabTest::SetUp();
        // Time runs fast in these labs: keep sessions from expiring between
        // the steps of one test.
        setState("/sessionTimeoutSeconds", 86400);
        clock_ = std::make_unique<RecordingClock>(platform::clock());
        installed_ = std::make_unique<platform::ScopedClock>(*clock_);
        for (const int bay : {kFirstGenerationBay, kSecondGenerationBay, kThirdModelBay}) {
            ferlo(bay, {{"restart", true}});
        }
        session_ = adminSession();
        ASSERT_NE(session_, nullptr);
    }
    void TearDown() override
    {
        installed_.reset();
        BwLabTest::TearDown();
    }

    // The "ferlo" control command for a bay; answers the module's state.
    nlohmann::json ferlo(int bay, nlohmann::json settings = nlohmann::json::object())
    {
        settings["command"] = "ferlo";
        settings["enclosure"] = 0;
        settings["bay"] = bay;
        return control(settings)["module"];
    }

    // Until the module is back from a reset (bounded: 10 s of real time).
    void waitBack(int bay)
    {
        for (int i = 0; i < 500 && ferlo(bay)["away"] == true; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_EQ(ferlo(bay)["away"], false) << "bay " << bay << " never came back";
    }

    void writeBlock(int bay, int block, const std::vector<unsigned char>& bytes)
    {
        ASSERT_EQ(fw_set_vendor_info_block(session_.get(), bay, block,
                                           static_cast<int>(bytes.size()), bytes.data()),
                  0);
    }
    std::vector<unsigned char> readBlock(int bay, int block, int count)
    {
        std::vector<unsigned char> bytes(static_cast<std::size_t>(count), 0);
        EXPECT_EQ(fw_get_vendor_info_block(session_.get(), bay, block, count, bytes.data()), 0);
        return bytes;
    }

    // The journal's size now, once the simulator journaled every answer.
    std::size_t mark() { return journal().size(); }
    // Block exchanges since `from` (a mark).
    std::vector<BlockEvent> blockEvents(std::size_t from)
    {
        std::vector<BlockEvent> events;
        const std::vector<nlohmann::json> all = journal();
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::string operation = all[i]["operation"].get<std::string>();
            const bool set = operation == "setInterconnectTrayVendorInfoBlock";
            if (!set && operation != "getInterconnectTrayVendorInfoBlock") {
                continue;
            }
            if (all[i]["outcome"] != "ok") {
                continue; // refused before it reached the module
            }
            const nlohmann::json& p = all[i]["parameters"];
            events.push_back({set ? "set" : "get", p["bayNumber"].get<int>(),
                              p["blockNumber"].get<int>(),
                              set ? p["blockData"].get<std::string>() : std::string()});
        }
        return events;
    }
    std::vector<std::string> writesTo(std::size_t from, int block)
    {
        std::vector<std::string> data;
        for (const BlockEvent& event : blockEvents(from)) {
            if (event.operation == "set" && event.block == block) {
                data.push_back(event.data);
            }
        }
        return data;
    }
    std::size_t readsOf(std::size_t from, int block)
    {
        std::size_t n = 0;
        for (const BlockEvent& event : blockEvents(from)) {
            n += event.operation == "get" && event.block == block ? 1 : 0;
        }
        return n;
    }

    // Real time, outside the recorded clock: the simulator journals a
    // request just after it answered it.
    std::unique_ptr<RecordingClock> clock_;
    std::unique_ptr<platform::ScopedClock> installed_;
    BwSessionPtr session_;
};

// Writes `size` random bytes (from `seed`) to `path`, an image file.
inline void writeRandomImage(const std::string& path, std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Hex of `head` followed by zero bytes up to `size` bytes.
inline std::string hexBlock(const std::string& head, std::size_t size)
{
    return head + std::string(size * 2 - head.size(), '0');
}

} // namespace tavu::test
