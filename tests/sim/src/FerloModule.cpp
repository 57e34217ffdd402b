#include "FerloModule.h"

#include <algorithm>
#include <chrono>

namespace tavu::sim {
namespace {

constexpr int kCommandBlock = 14;
constexpr int kResponseBlock = 15;
constexpr int kVersionBlock = 16;
constexpr int kAnswerBlock = 17;
constexpr int kServicesBlock = 18;
constexpr int kLocationBlock = 24;
constexpr int kAccountBlock = 25;
constexpr int kRevisionBlock = 27;
constexpr std::size_t kShortBlockBytes = 8;
constexpr std::size_t kLongBlockBytes = 45;
constexpr std::size_t kRevisionBytes = 16;
constexpr int kFirstRunning = 0x16;
constexpr int kSecondRunning = 2;

// Command codes as the modules know them.
constexpr int kInit = 1;
constexpr int kResetHard = 2;
constexpr int kResetSoftSecond = 3;
constexpr int kActivate = 6;
constexpr int kActivateSecond = 9;
constexpr int kModifyServices = 9;
constexpr int kUpdateStatus = 10;
constexpr int kResetSoftFirst = 11;
constexpr int kActivateWithPort = 23;
constexpr int kModuleStatus = 25;
constexpr int kLogin = 26;
constexpr int kStartUpdate = 27;
constexpr int kProgress = 28;

Bytes& block(Module& module, int number, std::size_t size)
{
    Bytes& bytes = module.vendorBlocks[number];
    if (bytes.size() < size) {
        bytes.resize(size, 0);
    }
    return bytes;
}

void putText(Bytes& bytes, std::size_t at, std::size_t field, const std::string& text)
{
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), field, 0);
    std::copy_n(text.begin(), std::min(field, text.size()),
                bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::string textAt(const Bytes& bytes, std::size_t at, std::size_t field)
{
    std::string text;
    for (std::size_t i = at; i < at + field && i < bytes.size() && bytes[i] != 0; ++i) {
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

} // namespace

bool FerloModule::takeFault(FerloFault fault, int code)
{
    const auto found = faults_.find(fault);
    if (found == faults_.end()) {
        return false;
    }
    const auto wanted = faultCodes_.find(fault);
    if (wanted != faultCodes_.end() && wanted->second != code) {
        return false; // planted for another command
    }
    if (--found->second <= 0) {
        faults_.erase(found);
        faultCodes_.erase(fault);
    }
    return true;
}

void FerloModule::advance(Module& module, platform::Clock::TimePoint now)
{
    if (fetch_ && fetch_->outcome() != FerloFetch::Outcome::Running) {
        const FerloFetch::Outcome outcome = fetch_->outcome();
        lastFetchStatus_ = fetch_->clientStatus();
        lastFetchCut_ = fetch_->cut();
        fetch_.reset();
        if (outcome == FerloFetch::Outcome::Received) {
            // The first generation applies a fetched image at once; the
            // second runs its update from it like from a copied one.
            update_ = first() ? Update::Staged : Update::Updating;
            updateStart_ = now;
        } else {
            update_ = Update::Failed;
            updateFailure_ = outcome == FerloFetch::Outcome::WrongImage ? kFerloStatusWrongImage
                                                                        : kFerloStatusFetchFailed;
        }
    }
    followUpdate(module, now);
    if (away_ && now >= awayUntil_) {
        comeBack(module);
    }
    if (pendingTake_ && pendingReads_ <= 0) {
        const Command taken = *pendingTake_;
        pendingTake_.reset();
        take(module, taken.id, taken.code, now);
    }
    if (!running_ || running_->stuck || now < running_->due || running_->readsLeft > 0) {
        return;
    }
    const bool activating =
        first() && (running_->code == kActivate || running_->code == kActivateWithPort);
    if (activating && update_ == Update::Fetching) {
        return; // the first generation's activate command runs until the fetch ends
    }
    const Command done = *running_;
    running_.reset();
    const int status = done.fail ? kFerloStatusFailed : finish(module, done.code, now);
    writeResponse(module, done.id, status);
}

void FerloModule::followUpdate(Module&, platform::Clock::TimePoint now)
{
    if (update_ != Update::Updating) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - updateStart_);
    const long steps = elapsed.count() / std::max(progressStepSeconds_, 1);
    progress_ = static_cast<int>(std::min<long>(steps * progressStepPercent_, progressLimit_));
    if (progress_ >= 100) {
        progress_ = 100;
        update_ = Update::Staged;
    }
}

void FerloModule::blockWritten(Module& module, int number, platform::Clock::TimePoint now)
{
    if (number != kCommandBlock) {
        return;
    }
    const Bytes& command = module.vendorBlocks[kCommandBlock];
    if (command.size() < (first() ? 4u : kShortBlockBytes)) {
        return; // not a command block this controller can read
    }
    const int id = first() ? command[0] : (command[0] << 8) | command[1];
    const int code = first() ? command[3] : (command[6] << 8) | command[7];
    if (away_ || takeFault(FerloFault::Ignore, code)) {
        return; // a module that is away, or ignores this one, takes nothing
    }
    if (takeReads_ > 0) {
        Command pending;
        pending.id = id;
        pending.code = code;
        pendingTake_ = pending;
        pendingReads_ = takeReads_;
        return;
    }
    take(module, id, code, now);
}

void FerloModule::take(Module& module, int id, int code, platform::Clock::TimePoint now)
{
    ++commandsTaken_;
    int echo = first() ? id & 0xFF : id;
    if (takeFault(FerloFault::WrongId, code)) {
        echo = (echo + 3) & 0xFF;
    }
    Command command;
    command.id = echo;
    command.code = code;
    command.due = now + std::chrono::seconds(commandSeconds_);
    command.stuck = takeFault(FerloFault::Stuck, code);
    command.fail = takeFault(FerloFault::Fail, code);
    command.readsLeft = commandReads_;
    running_ = command;
    writeResponse(module, echo, first() ? kFirstRunning : kSecondRunning);
    // A command that fails or never ends sets nothing going: no fetch, no
    // update, no answer. Were the module to act on it, an image would be
    // staged behind a command that the program saw fail.
    if (!command.stuck && !command.fail) {
        start(module, code, now);
    }
}

// What a command sets going the moment it is taken.
void FerloModule::start(Module& module, int code, platform::Clock::TimePoint now)
{
    // An answer is in place by the time the module shows it took the
    // command: a first-generation command counts as taken once its id shows.
    if (code == kLogin) {
        answerLogin(module);
    } else if (code == kProgress) {
        answerProgress(module);
    } else if (code == kModuleStatus && !first()) {
        answerModuleStatus(module);
    }
    if (code == kInit) {
        update_ = Update::Idle;
        progress_ = 0;
        putText(block(module, kAnswerBlock, kLongBlockBytes), 0, kLongBlockBytes, "");
    } else if (first() && (code == kActivate || code == kActivateWithPort)) {
        startFetch(module, code == kActivateWithPort, false);
    } else if (!first() && code == kActivateSecond) {
        startFetch(module, true, true);
    } else if (code == kStartUpdate) {
        progress_ = 0;
        updateFailure_ = checkCopiedImage(module);
        update_ = updateFailure_ == 0 ? Update::Updating : Update::Failed;
        updateStart_ = now;
    }
}

void FerloModule::startFetch(Module& module, bool withPort, bool directory)
{
    const Bytes& location = block(module, kLocationBlock, kLongBlockBytes);
    const Bytes& account = block(module, kAccountBlock, kLongBlockBytes);
    FtpLocation target;
    target.address = std::to_string(location[0]) + "." + std::to_string(location[1]) + "." +
                     std::to_string(location[2]) + "." + std::to_string(location[3]);
    target.path = textAt(location, 4, withPort ? 38 : 41);
    target.port = withPort ? (location[43] << 8) | location[44] : 21;
    target.user = textAt(account, 0, 12);
    target.password = textAt(account, 12, 33);
    // The second generation fetches an image directory: it changes into
    // "/" and the path, lists it and fetches each file listed.
    target.directory = directory;
    if (directory && (target.path.empty() || target.path[0] != '/')) {
        target.path = "/" + target.path;
    }
    lastFetchUrl_ = ftpUrl(target);
    update_ = Update::Fetching;
    progress_ = 0;
    if (takeFault(FerloFault::FetchFailure)) {
        update_ = Update::Failed;
        updateFailure_ = kFerloStatusFetchFailed;
        return;
    }
    if (takeFault(FerloFault::CutFetch)) {
        target.cutAfterBytes = static_cast<long long>(cutAfterKiB_) * 1024;
    }
    fetch_ = std::make_unique<FerloFetch>(target, module.ferlo.expectedImage);
}

// The final status of a command whose time is up, and its answer.
int FerloModule::finish(Module& module, int code, platform::Clock::TimePoint now)
{
    switch (code) {
    case kInit:
        return 0;
    case kStartUpdate:
        return update_ == Update::Failed ? updateFailure_ : 0;
    case kResetHard:
        reset(module, true, now);
        return 0;
    case kModuleStatus:
        if (first()) {
            break;
        }
        answerModuleStatus(module);
        return 0;
    case kLogin:
        answerLogin(module);
        return 0;
    case kProgress:
        answerProgress(module);
        return 0;
    default:
        break;
    }
    if (first()) {
        if (code == kResetSoftFirst) {
            reset(module, false, now);
            return 0;
        }
        if (code == kActivate || code == kActivateWithPort) {
            return update_ == Update::Failed ? updateFailure_ : 0;
        }
        if (code == kModifyServices) {
            const Bytes& services = block(module, kServicesBlock, 1);
            appliedServices_ = services[0];
            return 0;
        }
        return kFerloStatusUnknownCommand;
    }
    if (code == kResetSoftSecond) {
        reset(module, false, now);
        return 0;
    }
    if (code == kActivateSecond) {
        return 0; // taken; the outcome comes with GET_UPDATE_STATUS
    }
    if (code == kUpdateStatus) {
        return updateStatus();
    }
    return kFerloStatusUnknownCommand;
}

int FerloModule::updateStatus() const
{
    switch (update_) {
    case Update::Fetching:
    case Update::Updating:
        return kSecondRunning;
    case Update::Staged:
        return 0;
    case Update::Failed:
        return updateFailure_;
    case Update::Idle:
        break;
    }
    return kFerloStatusNoUpdate;
}

void FerloModule::writeResponse(Module& module, int id, int status)
{
    if (first()) {
        Bytes& response = block(module, kResponseBlock, kShortBlockBytes);
        response[0] = static_cast<std::uint8_t>(id & 0xFF);
        response[3] = static_cast<std::uint8_t>(status);
        return;
    }
    // Bytes 8 to 44 keep the last GET_MODULE_STATUS answer.
    Bytes& response = block(module, kResponseBlock, kLongBlockBytes);
    response[0] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
    response[1] = static_cast<std::uint8_t>(id & 0xFF);
    response[6] = static_cast<std::uint8_t>((status >> 8) & 0xFF);
    response[7] = static_cast<std::uint8_t>(status & 0xFF);
}

// The reset is acknowledged (its status written when this returns), then
// the module is away for awaySeconds_ and comes back on the image the reset
// boots: a staged image needs the reset it was built for, and a soft one
// where a hard one is needed boots the old revision again.
void FerloModule::reset(Module& module, bool hard, platform::Clock::TimePoint now)
{
    ++resets_;
    running_.reset();
    pendingTake_.reset();
    progress_ = 0;
    bootPending_ = update_ == Update::Staged && (hard || !module.ferlo.hardResetRequired);
    away_ = true;
    awayUntil_ = now + std::chrono::seconds(awaySeconds_);
}

void FerloModule::comeBack(Module& module)
{
    away_ = false;
    if (!bootPending_) {
        return;
    }
    bootPending_ = false;
    update_ = Update::Idle;
    const FerloSettings& settings = module.ferlo;
    if (!settings.newRevision.empty()) {
        module.firmwareVersion = settings.newRevision;
        putText(block(module, kRevisionBlock, kRevisionBytes), 0, kRevisionBytes,
                settings.newRevision);
    }
    if (!settings.newBuild.empty()) {
        if (first()) {
            putText(block(module, kVersionBlock, kRevisionBytes), 1, kRevisionBytes - 1,
                    settings.newBuild);
        } else {
            build_ = settings.newBuild;
        }
    }
}

void FerloModule::answerLogin(Module& module)
{
    Bytes& answer = block(module, first() ? kAnswerBlock : kLocationBlock, kLongBlockBytes);
    std::fill(answer.begin(), answer.end(), 0);
    if (!first()) {
        putText(answer, 0, 8, copyUser_);
        putText(answer, 12, 16, copyPassword_);
    }
    putText(answer, 28, 16, imageDirectory_);
}

void FerloModule::answerProgress(Module& module)
{
    Bytes& answer = block(module, first() ? kAnswerBlock : kLocationBlock, kLongBlockBytes);
    answer[44] = static_cast<std::uint8_t>(progress_);
}

void FerloModule::answerModuleStatus(Module& module)
{
    Bytes& response = block(module, kResponseBlock, kLongBlockBytes);
    if (build_.empty()) {
        // Until a reset booted a new one: the build the scenario showed.
        build_ = textAt(response, 34, 9);
        if (build_.empty()) {
            build_ = module.firmwareVersion;
        }
    }
    std::fill(response.begin() + 8, response.end(), 0);
    response[8] = 2; // the answer holds the version
    putText(response, 34, 9, build_);
}

void FerloModule::shapeAnswer(int number, std::string& hex)
{
    if (number == kResponseBlock && running_ && running_->readsLeft > 0) {
        --running_->readsLeft; // this read shows it running
    }
    if (number == kResponseBlock && pendingTake_ && pendingReads_ > 0) {
        --pendingReads_; // this read still shows the previous command
    }
    if (number != answerFaultBlock_) {
        return;
    }
    if (takeFault(FerloFault::OddAnswer) && !hex.empty()) {
        hex.pop_back();
    } else if (takeFault(FerloFault::ShortAnswer)) {
        const auto kept = 2 * static_cast<std::size_t>(shortAnswerBytes_);
        hex.resize(std::min(hex.size(), kept));
    } else if (takeFault(FerloFault::NonHexAnswer) && !hex.empty()) {
        hex[0] = 'Z';
    }
}

} // namespace tavu::sim
