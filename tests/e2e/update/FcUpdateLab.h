// What the Fibre Channel update labs share: the enclosure of the scenario as
// a run sees it (EnetLab.h), a work directory with the package's images,
// module records as the run's starter leaves them, deliveries that record
// what they were handed, the journal's block exchanges, the simulated
// modules' control, and the run's FTP server, which each test owns: it stops
// before the test's clock goes.
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnetLab.h"
#include "FcChannel.h"
#include "ModuleAccess/ModuleCommands.h"
#include "ModuleModels.h"
#include "Package/PackageDescription.h"
#include "TavuContext.h"
#include "Transfers/FtpServer.h"
#include "Update/EngineHooks.h"
#include "Update/FcUpdateThread.h"
#include "Update/FtpRunServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace tavu::test {

inline constexpr const char* kFcImage = "zvfc.img";
inline constexpr const char* kFc2ImageFile = "zvfc2/zvfc2-part1.bin";
inline constexpr const char* kStagedFcImage = "/images/archives/zvfc.img";
inline constexpr const char* kStagedFc2Image = "/images/archives/zvfc2/zvfc2-part1.bin";
inline constexpr const char* kCredentialFile = "/var/zvm/cred/ckpt";
inline constexpr int kGeneratedPort = 2121;
// The password this host's FTP server drew for the run, as the lab's stand-in
// hands it out when no real server runs.
inline constexpr const char* kRunPassword = "labrunpw";

inline std::string lowerHex(const std::uint8_t* bytes, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += formatText("%02x", bytes[i]);
    }
    return out;
}

inline std::string lowerText(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a delivery was handed.
struct Delivery {
    std::string road; // "ftp", "ftp2", "sftp", "scp"
    int bay = 0;
    std::string user;
    std::string password;
    std::string server;
    std::string path;
    int port = 0;
    bool generated = false;
    int progressAtCall = 0;
};

// A Bayward block exchange of the journal, with its place in it.
struct FcRunEvent {
    std::size_t at = 0;
    bool write = false;
    int bay = 0;
    int block = 0;
    std::string data; // lower-case hex (writes)
    std::string outcome;
    nlohmann::json entry;
};

// The command code of a command block written to a module of `generation`
// (1 or 2), or -1.
inline int commandCode(const FcRunEvent& event, int generation)
{
    if (!event.write || event.block != fcCommandBlock) {
        return -1;
    }
    const std::size_t at = generation == 1 ? 6 : 12;
    const std::size_t digits = generation == 1 ? 2 : 4;
    if (event.data.size() < at + digits) {
        return -1;
    }
    return std::stoi(event.data.substr(at, digits), nullptr, 16);
}

// The id a command block carries.
inline int commandId(const FcRunEvent& event, int generation)
{
    return std::stoi(event.data.substr(0, generation == 1 ? 2 : 4), nullptr, 16);
}

// The lab's clock with the engine's pauses shortened by a divisor, its
// deadlines (now) as they are: a fault row that spends a wait's full count of
// reads still makes every read, each after a shorter pause, while an SSH
// login keeps the time limit of the lab's scale. The simulated modules keep
// their own times, so more reads fall into each of their seconds.
class QuickPauseClock final : public platform::Clock {
public:
    explicit QuickPauseClock(platform::Clock& real) : real_(real) {}
    TimePoint now() override { return real_.now(); }
    void sleepFor(Duration duration) override { real_.sleepFor(duration / divisor_.load()); }
    void setDivisor(int divisor) { divisor_ = std::max(divisor, 1); }
    [[nodiscard]] int divisor() const { return divisor_.load(); }

private:
    platform::Clock& real_;
    std::atomic<int> divisor_{1};
};

class FcUpdateLab : public EnetLabTest {
protected:
    void SetUp() override
    {
        // Beneath the recording clock of the labs, which records the pauses
        // as the engine asked for them.
        quickPauses_ = std::make_unique<QuickPauseClock>(platform::clock());
        quickPausesInstalled_ = std::make_unique<platform::ScopedClock>(*quickPauses_);
        EnetLabTest::SetUp();
        savedHooks_ = updateEngineHooks();
        updateEngineHooks().controlEnetFtpService = [this](BayInfo_t& bay, int operation,
                                                           int& status) {
            const std::lock_guard<std::mutex> hold(mutex_);
            serviceCalls_.emplace_back(bay.bayNumber, operation);
            if (operation == ftpStatus) {
                status = serviceStatus_;
                return statusResult_;
            }
            status = 0;
            return enableResult_;
        };
        // The run's FTP server is this test's: it serves this test's work
        // directory and stops before this test's clock is gone.
        updateEngineHooks().startFtpServer = [this](TavuContext& context, unsigned& threadId) {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (ftpServer_ == nullptr) {
                auto server = std::make_unique<tavu::ftp::FtpServer>();
                if (const int r = server->start(context); r != 0) {
                    return r;
                }
                ftpServer_ = std::move(server);
            }
            threadId = ftpServer_->listenerThreadId();
            return 0;
        };
        // This host's server serves what the run offers it, with the run's
        // password: the test's server once a road started it; before that, a
        // stand-in as though the run had started one (kRunPassword).
        updateEngineHooks().offerLocalFtpImage = [this](const std::string& imagePath,
                                                        const std::string& moduleAddress,
                                                        SecureBuffer& password) {
            const std::lock_guard<std::mutex> hold(mutex_);
            offeredImages_.push_back(imagePath);
            offeredModules_.push_back(moduleAddress);
            if (localServerResult_ != 0) {
                password.clear();
                return localServerResult_;
            }
            if (ftpServer_ == nullptr) {
                password.assign(kRunPassword);
                return 0;
            }
            if (const int r = ftpServer_->serveImage(imagePath); r != 0) {
                return r;
            }
            (void)ftpServer_->addModuleAddress(moduleAddress);
            const int r = ftpServer_->accountPassword(password);
            offeredPassword_ = password.c_str();
            return r;
        };
        workDirectory_ =
            std::filesystem::path(labEnvironment("TAVU_SIM_DIR")) /
            ("fc-work-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(workDirectory_ / "zvfc2");
        previousDirectory_ = std::filesystem::current_path();
        std::filesystem::current_path(workDirectory_);
        std::ofstream(kFcImage) << "ZV-FC image bytes\n";
        std::ofstream(kFc2ImageFile) << "ZV-FC2 image bytes\n";

        enclosure_->bwSession = std::move(openEnclosure()->bwSession);
        ASSERT_NE(enclosure_->bwSession, nullptr);
        for (const auto& bay : enclosure_->bays) {
            if (bay == nullptr) {
                continue;
            }
            bay->okToUpgrade = 1;
            if (isFcModuleType(bay->moduleType)) {
                (void)ferlo(bay->bayNumber, {{"restart", true}});
                setInstalled(bay->bayNumber, "1.02");
                if (isZvFc(bay->moduleType)) {
                    bay->packageImageName = kFcImage;
                }
            } else {
                setInstalled(bay->bayNumber, "4.45");
            }
        }
        images_.resize(3);
        const int types[] = {MODULE_TYPE_ZV_FC, MODULE_TYPE_ZV_FC2, MODULE_TYPE_ZV_FC3};
        for (std::size_t i = 0; i < images_.size(); ++i) {
            images_[i].moduleType = types[i];
            images_[i].version = "2.10";
            images_[i].build = "b210";
        }
        images_[0].imageLocation = kFcImage;
        writeAccount(1, "user=stageftp\npassword=stage-secret\n");
        writeAccount(2, "user=backupftp\npassword=backup-secret\n");
    }
    void TearDown() override
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            if (ftpServer_ != nullptr) {
                ftpServer_->stop();
            }
        }
        std::filesystem::current_path(previousDirectory_);
        updateEngineHooks() = savedHooks_;
        EnetLabTest::TearDown();
        quickPausesInstalled_.reset();
    }

    // The revision the road reads and the version text with its build.
    void setInstalled(int number, const std::string& revision)
    {
        bay(number).firmwareRevision = revision;
        bay(number).firmwareVersion = revision + " b100";
    }
    static void writeAccount(int number, const std::string& text)
    {
        const std::filesystem::path path = farmTreeFile(moduleAddress(number), kCredentialFile);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static bool onModule(int number, const char* remotePath)
    {
        return std::filesystem::exists(farmTreeFile(moduleAddress(number), remotePath));
    }

    // The "ferlo" control command for the module in `number`; answers its
    // state.
    static nlohmann::json ferlo(int number, nlohmann::json settings = nlohmann::json::object())
    {
        settings["command"] = "ferlo";
        settings["enclosure"] = 0;
        settings["bay"] = number;
        return control(settings)["module"];
    }

    // A record as startModuleUpdates leaves it for the bay's thread.
    std::unique_ptr<ModuleUpdateContext> contextFor(int number)
    {
        auto context = std::make_unique<ModuleUpdateContext>();
        context->bayNumber = number;
        context->enclosure = enclosure_.get();
        context->enclosures = enclosures_;
        context->packageImages = &images_;
        context->options = &options_;
        context->generatedFtpPort = true;
        context->ftpPort = kGeneratedPort;
        context->zvFcSelected = zvFcSelected_;
        context->zvFc2Selected = true;
        EXPECT_TRUE(context->lock.takeForThread());
        context->running = 1;
        bay(number).update_result = -1;
        bay(number).updateState = UPDATE_STATE_NONE;
        bay(number).imageApplied = false;
        bay(number).resultText.set("");
        return context;
    }
    int runThread(int number)
    {
        auto context = contextFor(number);
        const int result = zvfcUpdateFwThread(context.get());
        EXPECT_EQ(context->result.load(), result);
        EXPECT_EQ(context->lock.holder(), ModuleLock::Holder::none);
        return result;
    }

    // Deliveries that record what they were handed and answer `result`.
    FcDeliveryRoutines recordingDeliveries(int result = 0)
    {
        const auto record = [this](Delivery delivery) {
            const std::lock_guard<std::mutex> hold(mutex_);
            deliveries_.push_back(std::move(delivery));
        };
        const auto fromCredentials = [](const char* road, const TransferCredentials& c,
                                        BayInfo_t& bay, bool generated, int port) {
            return Delivery{
                road,        bay.bayNumber, c.user,    c.password.c_str(), c.serverAddress,
                c.imagePath, port,          generated, bay.percent.load()};
        };
        FcDeliveryRoutines routines;
        routines.fcUpdateOverFtp = [=](const EnclosureInfo_t&, bw_info_t* session,
                                       const TransferCredentials& c, int bayNumber, BayInfo_t& bay,
                                       bool generated, int port) {
            EXPECT_NE(session, nullptr);
            EXPECT_EQ(bayNumber, bay.bayNumber);
            record(fromCredentials("ftp", c, bay, generated, port));
            return result;
        };
        routines.fc2UpdateOverFtp = [=](const EnclosureInfo_t&, const TransferCredentials& c,
                                        bw_info_t* session, int bayNumber, BayInfo_t& bay,
                                        bool generated, int port) {
            EXPECT_NE(session, nullptr);
            EXPECT_EQ(bayNumber, bay.bayNumber);
            record(fromCredentials("ftp2", c, bay, generated, port));
            return result;
        };
        routines.fcUpdateOverSftp = [=](const EnclosureInfo_t&, bw_info_t* session,
                                        BayInfo_t& bay) {
            EXPECT_NE(session, nullptr);
            Delivery delivery;
            delivery.road = "sftp";
            delivery.bay = bay.bayNumber;
            record(std::move(delivery));
            return result;
        };
        routines.fc2UpdateOverScp = [=](const EnclosureInfo_t&, BayInfo_t& bay,
                                        bw_info_t* session) {
            EXPECT_NE(session, nullptr);
            Delivery delivery;
            delivery.road = "scp";
            delivery.bay = bay.bayNumber;
            record(std::move(delivery));
            return result;
        };
        return routines;
    }
    // The update threads of `numbers`, at once, as one run starts them with
    // `server` as the run's FTP server; their results by bay.
    std::map<int, int> runUpdates(const std::vector<int>& numbers,
                                  const std::shared_ptr<FtpRunServer>& server)
    {
        std::map<int, std::unique_ptr<ModuleUpdateContext>> contexts;
        for (const int number : numbers) {
            contexts[number] = contextFor(number);
            contexts[number]->ftpServer = server;
            // What the run knew before any road started the server.
            contexts[number]->ftpPort = -1;
            contexts[number]->generatedFtpPort = false;
        }
        std::map<int, int> results;
        std::mutex guard;
        std::vector<std::thread> threads;
        for (auto& [number, context] : contexts) {
            threads.emplace_back([&results, &guard, number = number, record = context.get()] {
                const int result = zvfcUpdateFwThread(record);
                const std::lock_guard<std::mutex> hold(guard);
                results[number] = result;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        return results;
    }

    // The block exchanges since `from` (a journal mark).
    std::vector<FcRunEvent> blockEvents(std::size_t from)
    {
        std::vector<FcRunEvent> events;
        const std::vector<nlohmann::json> all = journal();
        for (std::size_t i = from; i < all.size(); ++i) {
            const std::string operation = all[i].value("operation", "");
            const bool write = operation == "setInterconnectTrayVendorInfoBlock";
            if (!write && operation != "getInterconnectTrayVendorInfoBlock") {
                continue;
            }
            const nlohmann::json& p = all[i]["parameters"];
            events.push_back({i, write, p.value("bayNumber", 0), p.value("blockNumber", 0),
                              lowerText(p.value("blockData", "")), all[i].value("outcome", ""),
                              all[i]});
        }
        return events;
    }

    std::vector<Delivery> takeDeliveries()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return std::exchange(deliveries_, {});
    }
    std::vector<std::string> takeOfferedImages()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return std::exchange(offeredImages_, {});
    }
    // The addresses of the modules sent to this host's server, sorted.
    std::vector<std::string> takeOfferedModules()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        std::vector<std::string> taken = std::exchange(offeredModules_, {});
        std::sort(taken.begin(), taken.end());
        return taken;
    }
    // The password the test's real server handed out ("" before one did).
    std::string offeredPassword()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return offeredPassword_;
    }
    std::vector<std::pair<int, int>> takeServiceCalls()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return std::exchange(serviceCalls_, {});
    }

    // The command blocks written to `number`'s block 14 since `from`.
    std::vector<std::string> commandWrites(std::size_t from, int number)
    {
        std::vector<std::string> data;
        const std::vector<nlohmann::json> all = journal();
        for (std::size_t i = from; i < all.size(); ++i) {
            if (all[i].value("operation", "") != "setInterconnectTrayVendorInfoBlock" ||
                all[i].value("outcome", "") != "ok" || !all[i].contains("parameters")) {
                continue;
            }
            const nlohmann::json& p = all[i]["parameters"];
            if (p.value("bayNumber", 0) == number && p.value("blockNumber", 0) == fcCommandBlock) {
                data.push_back(lowerText(p.value("blockData", "")));
            }
        }
        return data;
    }

    std::unique_ptr<QuickPauseClock> quickPauses_;
    std::unique_ptr<platform::ScopedClock> quickPausesInstalled_;
    std::vector<ImageInfo> images_;
    UpdateOptions options_;
    bool zvFcSelected_ = true;
    UpdateEngineHooks savedHooks_;
    std::filesystem::path workDirectory_;
    std::filesystem::path previousDirectory_;
    std::mutex mutex_;
    std::vector<Delivery> deliveries_;                // guarded by mutex_
    std::vector<std::pair<int, int>> serviceCalls_;   // guarded by mutex_
    std::unique_ptr<tavu::ftp::FtpServer> ftpServer_; // guarded by mutex_
    std::vector<std::string> offeredImages_;          // guarded by mutex_
    std::vector<std::string> offeredModules_;         // guarded by mutex_
    std::string offeredPassword_;                     // guarded by mutex_
    int localServerResult_ = 0;                       // guarded by mutex_
    int serviceStatus_ = 0;
    int statusResult_ = 0;
    int enableResult_ = 0;
};

} // namespace tavu::test
