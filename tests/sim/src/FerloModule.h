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
    ShortAnswer,  // a block answer holds its first answerBytes (2) bytes only
    NonHexAnswer, // a block answer is not hex
    FetchFailure, // the image fetch fails
    CutFetch,     // the image fetch's client ends part-way through a file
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
    [[nodiscard]] int control(Module& module, const nlohmann::json& request,
                              std::string& error) override;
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
    // Takes one planted `fault` when it applies to a command of `code` (-1:
    // not a command: any fault of the kind that names no code).
    [[nodiscard]] bool takeFault(FerloFault fault, int code = -1);
    void take(Module& module, int id, int code, platform::Clock::TimePoint now);
    void start(Module& module, int code, platform::Clock::TimePoint now);
    [[nodiscard]] int finish(Module& module, int code, platform::Clock::TimePoint now);
    void writeResponse(Module& module, int id, int status);
    void startFetch(Module& module, bool withPort, bool directory);
    void followUpdate(Module& module, platform::Clock::TimePoint now);
    void reset(Module& module, bool hard, platform::Clock::TimePoint now);
    void comeBack(Module& module);
    void answerLogin(Module& module);
    void answerProgress(Module& module);
    void answerModuleStatus(Module& module);
    [[nodiscard]] int updateStatus() const;
    [[nodiscard]] int checkCopiedImage(const Module& module);

    FerloGeneration generation_;
    std::string root_;

    // Settings (control channel; what the update is to bring lives in the
    // module's FerloSettings).
    std::string copyUser_ = kFerloCopyUser;
    std::string copyPassword_ = kFerloCopyPassword;
    std::string imageDirectory_ = "/images/update";
    int commandSeconds_ = 5;
    // Reads of the response block that find a command running however soon
    // its time is up: a test on scaled time can count on seeing it run.
    int commandReads_ = 0;
    // Reads of the response block that still show the previous command
    // after a new one was written: the module takes its time to take it.
    int takeReads_ = 0;
    // How long a reset takes the module away once it acknowledged it: it
    // takes no command and its blocks keep what they showed.
    int awaySeconds_ = 20;
    int progressStepSeconds_ = 10;
    int progressStepPercent_ = 20;
    int progressLimit_ = 100; // a module whose update hangs stops below 100
    std::map<FerloFault, int> faults_;
    std::map<FerloFault, int> faultCodes_; // the command code a fault waits for
    int answerFaultBlock_ = 15;
    int cutAfterKiB_ = 64; // where a planted cut ends the fetch
    int shortAnswerBytes_ = 2; // what a planted short answer keeps

    // Inner state.
    std::optional<Command> running_;
    std::optional<Command> pendingTake_; // written, not yet shown as taken
    int pendingReads_ = 0;
    bool away_ = false;
    platform::Clock::TimePoint awayUntil_;
    bool bootPending_ = false; // coming back on the new image
    std::string build_;        // second generation: the build it reports
    Update update_ = Update::Idle;
    int updateFailure_ = 0;
    platform::Clock::TimePoint updateStart_;
    int progress_ = 0;
    std::unique_ptr<FerloFetch> fetch_;
    std::string lastFetchUrl_;
    int lastFetchStatus_ = -1;
    bool lastFetchCut_ = false;
    std::string copiedImage_;    // module path of the image the last start found
    std::string copiedImageCheck_ = "unchecked"; // or "ok", "missing", "wrong"
    int appliedServices_ = -1;
    int resets_ = 0;
    int commandsTaken_ = 0;
};

} // namespace tavu::sim
