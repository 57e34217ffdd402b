// A simulated Fibre Channel module's controller, the Ferlo: it takes the
// commands the program writes into block 14, answers in block 15 with the
// command's id and a running and then a final status, and puts its answers
// into the answer blocks (17 on the first generation, 24 on the second). It
// fetches its image over FTP, runs an update with progress, and boots the
// new revision on the reset the update needs.
//
// It also takes its image by SFTP (first generation, the fixed upload account)
// or SCP (second generation, the account it reports in its login
// information) on its own sshd in the module farm, and checks what arrived
// when the update is started.
//
// Tests steer it through the control channel (command "ferlo"): settings, and
// planted faults that apply to the next command(s) or block answer(s).
#pragma once

#include "FerloFetch.h"
#include "ModuleHooks.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tavu::sim {

enum class FerloGeneration { First, Second };

enum class FerloFault {
    Ignore,       // the command is not taken: block 15 stays as it was
    Fail,         // the command ends with a failure status
    Stuck,        // the command stays "running"
    WrongId,      // the module echoes another id
    OddAnswer,    // a block answer loses its last hex digit
    ShortAnswer,  // a block answer holds two bytes only
    NonHexAnswer, // a block answer is not hex
    FetchFailure, // the image fetch fails
};

// The accounts of the module's sshd: the first generation's fixed image
// upload account (name and password the same word), and the copy account
// the second generation reports (its default; a test that reports another
// one through the control channel cannot log in with it).
inline constexpr const char* kFerloUploadAccount = "fwload";
inline constexpr const char* kFerloCopyUser = "fcadmin";
inline constexpr const char* kFerloCopyPassword = "fc-copy-pass";

// Final statuses the simulated controller gives.
inline constexpr int kFerloStatusFailed = 0x05;
inline constexpr int kFerloStatusUnknownCommand = 0x01;
inline constexpr int kFerloStatusNoUpdate = 0x03;
inline constexpr int kFerloStatusWrongImage = 0x0E;
inline constexpr int kFerloStatusFetchFailed = 0x0F;

class FerloModule final : public ModuleBlockHook {
public:
    // `root`: the module's file tree in the farm ("" when it has none).
    FerloModule(FerloGeneration generation, std::string root)
        : generation_(generation), root_(std::move(root))
    {
    }

    void advance(Module& module, platform::Clock::TimePoint now) override;
    void blockWritten(Module& module, int block, platform::Clock::TimePoint now) override;
    void shapeAnswer(int block, std::string& hex) override;
    [[nodiscard]] int control(const nlohmann::json& request, std::string& error) override;
    [[nodiscard]] nlohmann::json describe() const override;

private:
    enum class Update { Idle, Fetching, Updating, Staged, Failed };

    struct Command {
        int id = 0;
        int code = 0;
        platform::Clock::TimePoint due;
        bool stuck = false;
        bool fail = false;
        int readsLeft = 0; // response reads that still find it running
    };

    [[nodiscard]] bool first() const { return generation_ == FerloGeneration::First; }
    [[nodiscard]] bool takeFault(FerloFault fault);
    void take(Module& module, int id, int code, platform::Clock::TimePoint now);
    void start(Module& module, int code, platform::Clock::TimePoint now);
    [[nodiscard]] int finish(Module& module, int code);
    void writeResponse(Module& module, int id, int status);
    void startFetch(Module& module, bool withPort);
    void followUpdate(Module& module, platform::Clock::TimePoint now);
    void reset(Module& module, bool hard);
    void bootRevision(Module& module, const std::string& revision);
    void answerLogin(Module& module);
    void answerProgress(Module& module);
    void answerModuleStatus(Module& module);
    [[nodiscard]] int updateStatus() const;
    [[nodiscard]] int checkCopiedImage();

    FerloGeneration generation_;
    std::string root_;

    // Settings (control channel).
    std::string newRevision_;
    std::string expectedImage_;
    bool hardResetRequired_ = false;
    std::string copyUser_ = kFerloCopyUser;
    std::string copyPassword_ = kFerloCopyPassword;
    std::string imageDirectory_ = "/images/update";
    int commandSeconds_ = 5;
    // Reads of the response block that find a command running however soon
    // its time is up: a test on scaled time can count on seeing it run.
    int commandReads_ = 0;
    int resetSeconds_ = 20;
    int progressStepSeconds_ = 10;
    int progressStepPercent_ = 20;
    int progressLimit_ = 100; // a module whose update hangs stops below 100
    std::map<FerloFault, int> faults_;
    int answerFaultBlock_ = 15;

    // Inner state.
    std::optional<Command> running_;
    Update update_ = Update::Idle;
    int updateFailure_ = 0;
    platform::Clock::TimePoint updateStart_;
    int progress_ = 0;
    std::unique_ptr<FerloFetch> fetch_;
    std::string lastFetchUrl_;
    int lastFetchStatus_ = -1;
    std::string copiedImage_;    // module path of the image the last start found
    std::string copiedImageCheck_ = "unchecked"; // or "ok", "missing", "wrong"
    int appliedServices_ = -1;
    int resets_ = 0;
    int commandsTaken_ = 0;
};

} // namespace tavu::sim
