// The control channel's "ferlo" command: settings and planted faults of a
// simulated Fibre Channel module, and what a test may read of its state.
#include "FerloControl.h"
#include "FerloModule.h"
#include "JsonFields.h"

#include <nlohmann/json.hpp>

namespace tavu::sim {
namespace {

// Maps the names a request may use to fault kinds. control() offers these keys as the permitted
// values and then looks the chosen one up, so a new kind needs only an entry here to be accepted.
const std::map<std::string, FerloFault>& faultNames()
{
    static const std::map<std::string, FerloFault> names{
        {"ignore", FerloFault::Ignore},
        {"fail", FerloFault::Fail},
        {"stuck", FerloFault::Stuck},
        {"wrongId", FerloFault::WrongId},
        {"oddAnswer", FerloFault::OddAnswer},
        {"shortAnswer", FerloFault::ShortAnswer},
        {"nonHexAnswer", FerloFault::NonHexAnswer},
        {"fetchFailure", FerloFault::FetchFailure},
        {"cutFetch", FerloFault::CutFetch},
    };
    return names;
}

// The number indexes the array directly, so the names must follow the order of the Update
// enumerators, and a new enumerator needs a name here before describe() meets it.
const char* updateName(int update)
{
    static const char* const names[] = {"idle", "fetching", "updating", "staged", "failed"};
    return names[update];
}

} // namespace

// Applies one request to this module: first an optional restart, then the settings, then at most
// one planted fault. Members that are absent leave their setting as it is. Returns 0, or 1 with
// `error` set.
int FerloModule::control(Module& module, const nlohmann::json& request, std::string& error)
{
    ObjectReader reader(request, "", error);
    // Handled before the other members, so one request can restart and configure: with "restart"
    // true and "awaySeconds" 5, the delay goes to 20 and then to 5.
    bool restart = false;
    reader.boolean("restart", restart);
    if (restart) {
        // Back to a module that runs nothing and has nothing planted; its
        // blocks and revision stay.
        faults_.clear();
        faultCodes_.clear();
        running_.reset();
        pendingTake_.reset();
        away_ = false;
        bootPending_ = false;
        fetch_.reset();
        update_ = Update::Idle;
        progress_ = 0;
        progressLimit_ = 100;
        progressStepSeconds_ = 10;
        commandSeconds_ = 5;
        commandReads_ = 0;
        takeReads_ = 0;
        awaySeconds_ = 20;
        module.ferlo.hardResetRequired = false;
        answerFaultBlock_ = 15;
        cutAfterKiB_ = 64;
        copiedImage_.clear();
        copiedImageCheck_ = "unchecked";
    }
    // The command and the position were already used to get here. They are read again to check
    // their range and to make them known to noUnknownMembers().
    std::string ignored;
    int position = 0;
    reader.text("command", ignored);
    reader.integer("enclosure", position, 0, 3);
    reader.integer("bay", position, 1, kMaxInterconnectBays);
    // A working copy, written back only after the whole request has passed. It is taken after the
    // restart block so that it carries the cleared hardResetRequired.
    FerloSettings settings = module.ferlo;
    reader.text("newRevision", settings.newRevision);
    reader.text("newBuild", settings.newBuild);
    reader.text("expectedImage", settings.expectedImage);
    reader.boolean("hardResetRequired", settings.hardResetRequired);
    reader.text("copyUser", copyUser_);
    reader.text("copyPassword", copyPassword_);
    reader.text("imageDirectory", imageDirectory_);
    reader.integer("progressLimit", progressLimit_, 0, 100);
    reader.integer("progressStepSeconds", progressStepSeconds_, 1, 3600);
    reader.integer("commandSeconds", commandSeconds_, 0, 3600);
    reader.integer("commandReads", commandReads_, 0, 100);
    reader.integer("takeReads", takeReads_, 0, 100);
    reader.integer("awaySeconds", awaySeconds_, 0, 3600);
    std::vector<std::string> names;
    for (const auto& [name, kind] : faultNames()) {
        names.push_back(name);
    }
    std::string fault;
    int count = 1;
    // The member is optional, but once present it must hold a listed name; an empty `fault` below
    // therefore means that none was asked for.
    if (request.contains("fault")) {
        reader.oneOf("fault", fault, names, true);
    }
    reader.integer("count", count, 1, 1000);
    // Lies outside the accepted range of 0 to 0xFFFF, so it can mean "no code given" while 0
    // remains a usable code.
    int onCode = -1;
    reader.integer("onCode", onCode, 0, 0xFFFF);
    reader.integer("block", answerFaultBlock_, 0, 255);
    reader.integer("afterKiB", cutAfterKiB_, 1, 1024 * 1024);
    reader.integer("answerBytes", shortAnswerBytes_, 0, 255);
    if (!reader.noUnknownMembers()) {
        return 1;
    }
    module.ferlo = settings;
    if (!fault.empty()) {
        const FerloFault kind = faultNames().at(fault);
        // Replaces the count and does not add to it: planting "fail" with 3 and then with 2 leaves
        // 2. Different kinds stand side by side.
        faults_[kind] = count;
        if (onCode >= 0) {
            faultCodes_[kind] = onCode;
        } else {
            // Without this, a code from an earlier request would still be attached to the newly
            // planted fault.
            faultCodes_.erase(kind);
        }
    }
    return 0;
}

// Takes a snapshot for the test's answer and changes nothing. "pendingFaults" counts kinds and not
// calls, so a single kind planted with count 3 shows as 1.
nlohmann::json FerloModule::describe() const
{
    return {{"generation", first() ? 1 : 2},
            {"update", updateName(static_cast<int>(update_))},
            {"progress", progress_},
            {"lastFetchUrl", lastFetchUrl_},
            {"lastFetchStatus", lastFetchStatus_},
            {"lastFetchCut", lastFetchCut_},
            {"copiedImage", copiedImage_},
            {"copiedImageCheck", copiedImageCheck_},
            {"appliedServices", appliedServices_},
            {"resets", resets_},
            {"away", away_},
            {"commandsTaken", commandsTaken_},
            {"pendingFaults", faults_.size()}};
}

// Finds the module a request names, lets its hook apply the request and answers with the state
// after it. Failures come back as an answer with "ok" false and a message.
nlohmann::json ferloControl(SimState& state, const nlohmann::json& request)
{
    const auto failure = [](const std::string& message) {
        return nlohmann::json{{"ok", false}, {"error", message}};
    };
    // The type is checked first because get<int>() throws on a string or an object. A request that
    // is no JSON object fails here too, as contains() is then false.
    if (!request.contains("enclosure") || !request["enclosure"].is_number_integer() ||
        !request.contains("bay") || !request["bay"].is_number_integer()) {
        return failure("ferlo needs the integers \"enclosure\" and \"bay\"");
    }
    const int enclosure = request["enclosure"].get<int>();
    const int bay = request["bay"].get<int>();
    // Held until the answer is built, so the module found below and the state reported belong
    // together.
    const std::lock_guard<std::mutex> hold(state.mutex);
    if (enclosure < 0 || enclosure >= static_cast<int>(state.scenario.enclosures.size())) {
        return failure("no such enclosure");
    }
    auto& modules = state.scenario.enclosures[static_cast<std::size_t>(enclosure)].modules;
    const auto found = modules.find(bay);
    // Stays null both for an empty bay and for a module without a hook; the two share one message.
    // A bay number out of range simply is not found in the map.
    ModuleBlockHook* hook =
        found == modules.end() ? nullptr : state.moduleHooks.forModule(enclosure, bay, found->second);
    if (hook == nullptr) {
        return failure("no Fibre Channel module in that bay");
    }
    // Comes before control(), so the module is advanced to the present under its old settings and
    // the new ones count from here on.
    hook->advance(found->second, platform::clock().now());
    std::string error;
    if (hook->control(found->second, request, error) != 0) {
        return failure(error);
    }
    return {{"ok", true}, {"module", hook->describe()}};
}

} // namespace tavu::sim
