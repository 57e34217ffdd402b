// The Ethernet activation orders and the two activation drivers, with fake
// activation bodies (groups and direct activations alike) and a clock that
// records every pause without spending it. The enclosures are outside a ZV
// domain unless a case says otherwise, and no case reaches a step that asks a
// peer (checkpoints, roles, failover, archives): those run in the labs
// against the simulator.
//
// An order's steps are written down as a timeline: a module activated
// directly on the monitor's thread ("ENC1:2"), a group of modules activated
// together ("{ENC1:3 ENC1:5}"), and the operator's -we delay ("wait 2", in
// minutes).
#include "EnetOrders.h"

#include "ActivationDrivers.h"
#include "ActivationGroups.h"
#include "Enclosure/BayRefresh.h"
#include "EnclosureFixtures.h"
#include "Platform/Clock.h"
#include "Update/EngineHooks.h"
#include "Update/ThreadStop.h"
#include "Update/UpdateContext.h"

#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <thread>

using namespace tavu::test;

namespace {

using namespace std::chrono_literals;

constexpr int activationFailedCode = 119;
constexpr const char* abortLine =
    "Aborting further activations as this would destroy the ZV Domain configuration.";
constexpr const char* usersGuideLine = "ZV-Enet Module Firmware Updates have been completed. "
                                       "Please refer to the users guide for activation steps.";

// Records what an order does, in the order it does it. The clock's pauses
// and the direct activations come from the monitor's (the test's) thread;
// the members of a group run on their own threads and are gathered until the
// monitor's next step: a group's members have all ended before its wait
// returns.
class Timeline final : public tavu::platform::Clock {
public:
    TimePoint now() override
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        return now_;
    }
    void sleepFor(Duration duration) override
    {
        {
            const std::lock_guard<std::mutex> hold(mutex_);
            now_ += duration;
            if (duration >= 1min) {
                flushGroup();
                events_.push_back(
                    "wait " +
                    std::to_string(
                        std::chrono::duration_cast<std::chrono::minutes>(duration).count()));
            }
        }
        // Lets the group's threads run.
        std::this_thread::sleep_for(50us);
    }

    void activated(const std::string& id, bool direct)
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (direct) {
            flushGroup();
            events_.push_back(id);
        } else {
            group_.insert(id);
        }
    }

    [[nodiscard]] std::vector<std::string> events()
    {
        const std::lock_guard<std::mutex> hold(mutex_);
        flushGroup();
        return events_;
    }

private:
    void flushGroup()
    {
        if (group_.empty()) {
            return;
        }
        std::string text = "{";
        for (const std::string& id : group_) {
            text += (text.size() > 1 ? " " : "") + id;
        }
        events_.push_back(text + "}");
        group_.clear();
    }

    std::mutex mutex_;
    TimePoint now_{};                 // guarded by mutex_
    std::vector<std::string> events_; // guarded by mutex_
    std::set<std::string> group_;     // guarded by mutex_
};

// One run's activation, made afresh for each case: ENC1, the primary
// enclosure, with Ethernet modules in bays 1 to 6 (1 the domain manager's
// primary, 2 its backup) and a Fibre Channel module in bay 7; ENC2 with
// Ethernet modules in bays 1 and 2. Every module's image waits for
// activation; a module in `failing` fails its activation.
class OrderWorld {
public:
    explicit OrderWorld(std::set<std::string> failing = {}) : failing_(std::move(failing))
    {
        first->primary = true;
        first->primaryModuleIndex = 0;
        first->backupModuleIndex = 1;
        for (EnclosureInfo_t* enclosure : {first.get(), second.get()}) {
            for (auto& record : enclosure->bays) {
                if (record != nullptr) {
                    waitsForActivation(*record);
                }
            }
        }
        monitor.enclosures = {first.get(), second.get()};
        monitor.zvDomain = true;
    }

    static void waitsForActivation(BayInfo_t& bay)
    {
        bay.okToUpgrade = 1;
        bay.imageApplied = true;
        bay.moduleInfoAvailable = 1;
        bay.powerState = powerOn;
        bay.operationalStatus = 2;
        bay.updateContext = std::make_shared<ModuleUpdateContext>();
        bay.updateContext->result = 1; // as the monitor leaves it before activation
    }

    BayInfo_t& record(EnclosureInfo_t& enclosure, int bayNumber)
    {
        return *enclosure.bays[static_cast<std::size_t>(bayNumber - 1)];
    }

    // The progress steps the log shows, in order.
    [[nodiscard]] std::vector<int> progress() const
    {
        std::vector<int> steps;
        const std::string text = log.text();
        const std::regex line("Activate Progress: (\\d+)% completed");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), line);
             it != std::sregex_iterator(); ++it) {
            steps.push_back(std::stoi((*it)[1].str()));
        }
        return steps;
    }

    // True when every line is logged, in this order.
    [[nodiscard]] bool loggedInOrder(const std::vector<std::string>& lines) const
    {
        const std::string text = log.text();
        std::size_t at = 0;
        for (const std::string& line : lines) {
            at = text.find(line, at);
            if (at == std::string::npos) {
                ADD_FAILURE() << "not logged (in order): " << line << "\n" << text;
                return false;
            }
            at += line.size();
        }
        return true;
    }

    // Each Ethernet module's result.
    [[nodiscard]] std::map<std::string, int> enetResults() const
    {
        std::map<std::string, int> results;
        for (const EnclosureInfo_t* enclosure : {first.get(), second.get()}) {
            for (const auto& bay : enclosure->bays) {
                if (bay != nullptr && bay->moduleType == MODULE_TYPE_ZV_ENET &&
                    bay->updateContext != nullptr) {
                    results[enclosure->serialNumber + ":" + std::to_string(bay->bayNumber)] =
                        bay->updateContext->result.load();
                }
            }
        }
        return results;
    }

    CapturedLog log;
    Timeline timeline;
    std::unique_ptr<EnclosureInfo_t> first = makeEnclosure(
        "ENC1", 8, {bay(1), bay(2), bay(3), bay(4), bay(5), bay(6), bay(7, MODULE_TYPE_ZV_FC)});
    std::unique_ptr<EnclosureInfo_t> second = makeEnclosure("ENC2", 8, {bay(1), bay(2)});
    UpdateMonitorContext monitor;

private:
    // What a restart does to the bay, and the result the case gives it.
    ActivationBodies bodies()
    {
        const ActivationBody body = [this](ModuleUpdateContext& context) {
            EnclosureInfo_t& enclosure = *context.enclosure;
            const std::string id = enclosure.serialNumber + ":" + std::to_string(context.bayNumber);
            timeline.activated(id, std::this_thread::get_id() == testThread_);
            const bool fails = failing_.count(id) != 0;
            if (!fails) {
                BayInfo_t& bay = record(enclosure, context.bayNumber);
                (void)updateBay(enclosure, [&bay] {
                    bay.imageApplied = false;
                    bay.rebooted = true;
                });
            }
            storeThreadResult(context, fails ? activationFailedCode : 0);
        };
        return {body, {}};
    }

    std::set<std::string> failing_;
    std::thread::id testThread_ = std::this_thread::get_id();
    tavu::platform::ScopedClock installedClock_{timeline};
    ScopedActivationBodies installedBodies_{bodies()};
};

// True when the timeline activated `id`, directly or in a group.
bool activatedIn(const std::vector<std::string>& timeline, const std::string& id)
{
    for (const std::string& event : timeline) {
        if (event == id || (event.front() == '{' && (event.find(id + " ") != std::string::npos ||
                                                     event.find(id + "}") != std::string::npos))) {
            return true;
        }
    }
    return false;
}

using OrderRoutine = int (*)(UpdateMonitorContext&);

// Every order, with and without the operator's delay, and the failures that
// end an order or only a module. The delay follows each directly activated
// member of the pair, the odd group, the rollback road's lowest bay and every
// module of the serial order, the last one included; never the even group,
// never the parallel order.
TEST(EnetOrders, StepsDelaysAndProgressOfEachOrder)
{
    const struct {
        const char* name;
        OrderRoutine order;
        bool rollback;
        int delayMinutes;
        std::set<std::string> failing;
        int result;
        std::vector<std::string> timeline;
        std::vector<int> progress;
        std::vector<std::string> lines; // logged, in this order
    } cases[] = {
        {"odd-even: the pair one by one, then the odd and the even sides of every enclosure",
         activateEnetOddEven,
         false,
         3,
         {},
         0,
         {"ENC1:2", "wait 3", "ENC1:1", "wait 3", "{ENC1:3 ENC1:5 ENC2:1}", "wait 3",
          "{ENC1:4 ENC1:6 ENC2:2}"},
         {30, 35, 40, 45, 50},
         {}},
        {"serial: every module alone, the delay after each",
         activateEnetSerial,
         false,
         2,
         {},
         0,
         {"ENC1:2", "wait 2", "ENC1:1", "wait 2", "{ENC1:3}", "wait 2", "{ENC1:4}", "wait 2",
          "{ENC1:5}", "wait 2", "{ENC1:6}", "wait 2", "{ENC2:1}", "wait 2", "{ENC2:2}", "wait 2"},
         {30},
         {}},
        {"parallel: one group, no delay",
         activateEnetParallel,
         false,
         5,
         {},
         0,
         {"{ENC1:1 ENC1:2 ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"},
         {35, 50},
         {}},
        {"odd-even on a rollback: the odd side but the lowest bay, that bay, the even side",
         activateEnetOddEven,
         true,
         1,
         {},
         0,
         {"{ENC1:3 ENC1:5 ENC2:1}", "ENC1:1", "wait 1", "{ENC1:2 ENC1:4 ENC1:6 ENC2:2}"},
         {30, 35, 40, 45, 50},
         {"Odd-Even activation successfully completed for Rollback Downgrade"}},
        // On the rollback road the lowest bay brings the domain up on the
        // restored configuration before any other module restarts.
        {"serial on a rollback: the lowest bay first, no pair",
         activateEnetSerial,
         true,
         1,
         {},
         0,
         {"ENC1:1", "{ENC1:2}", "wait 1", "{ENC1:3}", "wait 1", "{ENC1:4}", "wait 1", "{ENC1:5}",
          "wait 1", "{ENC1:6}", "wait 1", "{ENC2:1}", "wait 1", "{ENC2:2}", "wait 1"},
         {30},
         {}},
        {"serial on a rollback: a failed lowest bay restarts nothing else",
         activateEnetSerial,
         true,
         1,
         {"ENC1:1"},
         203,
         {"ENC1:1"},
         {},
         {"[ENC1:1] Failed to activate the module", "Failed to activate Lowest bay module"}},
        {"parallel on a rollback: the lowest bay first, then all others at once",
         activateEnetParallel,
         true,
         0,
         {},
         0,
         {"ENC1:1", "{ENC1:2 ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"},
         {35, 50},
         {}},
        {"parallel on a rollback: a failed lowest bay restarts nothing else",
         activateEnetParallel,
         true,
         0,
         {"ENC1:1"},
         203,
         {"ENC1:1"},
         {},
         {"Failed to activate Lowest bay module"}},
        {"manual: nothing restarts", activateEnetManual, false, 4, {}, 0, {}, {}, {usersGuideLine}},
        {"odd-even: a failed backup ends the order before anything else",
         activateEnetOddEven,
         false,
         3,
         {"ENC1:2"},
         100,
         {"ENC1:2"},
         {},
         {"Failed to activate the backup module.", "Failed to activate Primary and Backup modules",
          abortLine}},
        {"odd-even: a failed primary ends the order after the backup",
         activateEnetOddEven,
         false,
         1,
         {"ENC1:1"},
         100,
         {"ENC1:2", "wait 1", "ENC1:1"},
         {},
         {"Failed to activate the primary module", "Failed to activate Primary and Backup modules",
          abortLine}},
        {"serial: a failed pair ends the order",
         activateEnetSerial,
         false,
         1,
         {"ENC1:2"},
         100,
         {"ENC1:2"},
         {},
         {"Failed to activate the backup module.", "Failed to activate Primary and Backup modules",
          abortLine}},
        {"odd-even: a failed odd module does not stop the even side",
         activateEnetOddEven,
         false,
         1,
         {"ENC1:5"},
         0,
         {"ENC1:2", "wait 1", "ENC1:1", "wait 1", "{ENC1:3 ENC1:5 ENC2:1}", "wait 1",
          "{ENC1:4 ENC1:6 ENC2:2}"},
         {30, 35, 40, 45, 50},
         {"[ENC1:5] Failed update with error 119",
          "Failed to activate some of the Enet modules in the Odd Side"}},
        {"serial: a failed module does not stop the next ones",
         activateEnetSerial,
         false,
         1,
         {"ENC1:4"},
         0,
         {"ENC1:2", "wait 1", "ENC1:1", "wait 1", "{ENC1:3}", "wait 1", "{ENC1:4}", "wait 1",
          "{ENC1:5}", "wait 1", "{ENC1:6}", "wait 1", "{ENC2:1}", "wait 1", "{ENC2:2}", "wait 1"},
         {30},
         {"[ENC1:4] Failed to activate"}},
        {"serial: the last module's failure is the order's result",
         activateEnetSerial,
         false,
         0,
         {"ENC2:2"},
         1,
         {"ENC1:2", "ENC1:1", "{ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"},
         {30},
         {"[ENC2:2] Failed to activate"}},
        {"rollback: a failed odd module ends the road before the lowest bay",
         activateEnetOddEven,
         true,
         1,
         {"ENC1:5"},
         205,
         {"{ENC1:3 ENC1:5 ENC2:1}"},
         {},
         {"Failed to activate some of the Enet modules in the Odd Side",
          "Failed to activate the modules for Rollback"}},
        {"rollback: a failed lowest bay ends the road",
         activateEnetOddEven,
         true,
         1,
         {"ENC1:1"},
         205,
         {"{ENC1:3 ENC1:5 ENC2:1}", "ENC1:1"},
         {30},
         {"[ENC1:1] Failed to activate the module", "Failed to activate Lowest bay module",
          "Failed to activate the modules for Rollback"}},
        {"parallel: a failed module fails the group",
         activateEnetParallel,
         false,
         0,
         {"ENC1:6"},
         1,
         {"{ENC1:1 ENC1:2 ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"},
         {35, 50},
         {"Failed to activate some of the Enet modules"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld world(c.failing);
        world.monitor.rollbackDowngrade = c.rollback;
        world.monitor.enetWaitMinutes = c.delayMinutes;

        EXPECT_EQ(c.order(world.monitor), c.result);
        const std::vector<std::string> timeline = world.timeline.events();
        EXPECT_EQ(timeline, c.timeline);
        EXPECT_EQ(world.progress(), c.progress);
        if (!c.progress.empty()) {
            EXPECT_EQ(world.first->updatePercent.load(), c.progress.back());
        }
        EXPECT_TRUE(world.loggedInOrder(c.lines));
        // A module ends with 0 only when it was activated, or when the
        // manual order leaves it to the operator.
        const bool manual = c.order == activateEnetManual;
        for (const auto& [id, result] : world.enetResults()) {
            const bool ok = (manual || activatedIn(timeline, id)) && c.failing.count(id) == 0;
            EXPECT_EQ(result == 0, ok) << id << " result " << result;
        }
        EXPECT_EQ(world.record(*world.first, 7).updateContext->result.load(), 1)
            << "a Fibre Channel module is no part of the Ethernet orders";
    }
}

// In a ZV domain the primary module never restarts while the enclosure has
// no record of its partner bay (what stands there is not known): the serial
// and odd-even orders fail as a failed pair does, before restarting
// anything, and name the bay. The parallel order, which restarts every module
// at once by the operator's choice, goes on. Outside a domain there is no
// domain to lose, and a primary without a backup module restarts alone (in a
// domain that road asks the peers: the labs run it).
TEST(EnetOrders, APrimaryWithoutABackupRecordIsNotRestartedInADomain)
{
    enum class Backup { noRecord, absent, poweredOff };
    const struct {
        const char* name;
        OrderRoutine order;
        Backup backup;
        int zvMode;
        int result;
        std::vector<std::string> timeline;
    } cases[] = {
        {"odd-even, empty bay", activateEnetOddEven, Backup::noRecord, 1, 100, {}},
        {"serial, empty bay", activateEnetSerial, Backup::noRecord, 1, 100, {}},
        {"parallel, empty bay",
         activateEnetParallel,
         Backup::noRecord,
         1,
         0,
         {"{ENC1:1 ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"}},
        {"parallel, module powered off",
         activateEnetParallel,
         Backup::poweredOff,
         1,
         0,
         {"{ENC1:1 ENC1:3 ENC1:4 ENC1:5 ENC1:6 ENC2:1 ENC2:2}"}},
        {"odd-even outside a domain, empty bay",
         activateEnetOddEven,
         Backup::noRecord,
         0,
         0,
         {"ENC1:1", "wait 1", "{ENC1:3 ENC1:5 ENC2:1}", "wait 1", "{ENC1:4 ENC1:6 ENC2:2}"}},
        {"serial outside a domain, module not present",
         activateEnetSerial,
         Backup::absent,
         0,
         0,
         {"ENC1:1", "wait 1", "{ENC1:3}", "wait 1", "{ENC1:4}", "wait 1", "{ENC1:5}", "wait 1",
          "{ENC1:6}", "wait 1", "{ENC2:1}", "wait 1", "{ENC2:2}", "wait 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld world;
        world.first->zvMode = c.zvMode;
        world.monitor.enetWaitMinutes = 1;
        BayInfo_t& backup = world.record(*world.first, 2);
        backup.imageApplied = false; // nothing was updated there
        switch (c.backup) {
        case Backup::noRecord:
            world.first->bays[1].reset();
            break;
        case Backup::absent:
            backup.presence = presenceAbsent;
            break;
        case Backup::poweredOff:
            backup.powerState = powerOff;
            break;
        }

        EXPECT_EQ(c.order(world.monitor), c.result);
        EXPECT_EQ(world.timeline.events(), c.timeline);
        if (c.result == 100) {
            EXPECT_TRUE(
                world.loggedInOrder({"[ENC1:2] No record of the backup domain-manager module's bay",
                                     "the primary module is not restarted alone",
                                     "Failed to activate Primary and Backup modules", abortLine}));
            EXPECT_EQ(world.enetResults().at("ENC1:1"), 1);
        }
    }
}

// The Ethernet driver outside a domain (no archive, role, checkpoint or
// recovery step asks a peer): the dispatch on the order, what stops the
// run's activation, and the progress it reports around the order.
TEST(ActivationDrivers, EthernetDriverDispatchesAndReportsProgress)
{
    const struct {
        const char* name;
        int order;
        std::set<std::string> failing;
        int result;
        std::vector<int> progress;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {"odd-even",
         ACTIVATION_ODD_EVEN,
         {},
         0,
         {5, 10, 20, 30, 35, 40, 45, 50, 50},
         {"Enet Activation order is Odd-Even"},
         {"Failed to activate some Enet modules"}},
        {"parallel with a failed module goes on",
         ACTIVATION_PARALLEL,
         {"ENC1:3"},
         0,
         {5, 10, 20, 35, 50, 50},
         {"Enet Activation order is Parallel", "Failed to activate some Enet modules"},
         {}},
        {"serial answers for its last module",
         ACTIVATION_SERIAL,
         {"ENC1:3"},
         0,
         {5, 10, 20, 30, 50},
         {"Enet Activation order is Serial", "[ENC1:3] Failed to activate"},
         {"Failed to activate some Enet modules"}},
        {"serial whose last module fails goes on",
         ACTIVATION_SERIAL,
         {"ENC2:2"},
         0,
         {5, 10, 20, 30, 50},
         {"Enet Activation order is Serial", "Failed to activate some Enet modules"},
         {}},
        {"a failed pair stops every further activation",
         ACTIVATION_ODD_EVEN,
         {"ENC1:2"},
         1,
         {5, 10, 20},
         {"Enet Activation order is Odd-Even", abortLine},
         {"Failed to activate some Enet modules"}},
        {"manual",
         ACTIVATION_MANUAL,
         {},
         0,
         {5, 10, 20, 50},
         {"Enet Activation order is Manual", usersGuideLine, usersGuideLine},
         {"Failed to activate Enet modules"}},
        {"an unknown order",
         7,
         {},
         1,
         {5, 10, 20, 50},
         {"Unknown ZV-Enet firmware activation order. Please consult documentation."},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderWorld world(c.failing);
        world.monitor.enetOrder = c.order;
        world.monitor.enetWaitMinutes = 1;

        EXPECT_EQ(activateEnetModules(world.monitor), c.result);
        EXPECT_EQ(world.progress(), c.progress);
        EXPECT_TRUE(world.loggedInOrder(c.lines));
        for (const std::string& line : c.absent) {
            EXPECT_FALSE(world.log.contains(line)) << line;
        }
    }
}

// The Fibre Channel driver runs the order of -of and only an unknown order
// fails it; a failing order is logged and left to the modules' own results.
TEST(ActivationDrivers, FibreChannelDriverDispatchesOnTheOrder)
{
    const struct {
        int order;
        int orderResult;
        const char* ran;
        const char* line;
        int result;
    } cases[] = {
        {ACTIVATION_PARALLEL, 0, "parallel", "FC Activation order is Parallel", 0},
        {ACTIVATION_ODD_EVEN, 0, "odd-even", "FC Activation order is Odd-Even", 0},
        {ACTIVATION_SERIAL, 0, "serial", "FC Activation order is Serial", 0},
        {ACTIVATION_MANUAL, 0, "manual", "FC Activation order is Manual", 0},
        {ACTIVATION_PARALLEL, 1, "parallel", "Failed to activate some of the FC modules", 0},
        {ACTIVATION_SERIAL, 1, "serial", "Failed to activate some of the FC Modules", 0},
        {ACTIVATION_ODD_EVEN, 1, "odd-even", "Failed to activate some of the FC Modules", 0},
        {ACTIVATION_MANUAL, 1, "manual", "Failed to activate some of the FC modules", 0},
        {0, 0, "", "Unknown ZV-FC firmware activation order. Please consult documentation.", 1},
    };
    const UpdateEngineHooks saved = updateEngineHooks();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.order) + " " + c.line);
        OrderWorld world;
        std::vector<std::string> ran;
        const auto order = [&ran, &c](const char* name) {
            return [&ran, &c, name](UpdateMonitorContext&) {
                ran.emplace_back(name);
                return c.orderResult;
            };
        };
        updateEngineHooks().fcOrders = {order("parallel"), order("odd-even"), order("serial"),
                                        order("manual")};
        world.monitor.fcOrder = c.order;

        EXPECT_EQ(activateFcModules(world.monitor), c.result);
        EXPECT_EQ(ran,
                  *c.ran == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.ran});
        EXPECT_TRUE(world.loggedInOrder({"Activating ZV-FC modules...", c.line,
                                         "Activating ZV-FC modules completed",
                                         "Activate Progress: 100% completed"}));
        EXPECT_EQ(world.first->updatePercent.load(), 100);
    }
    updateEngineHooks() = saved;
}

// Out of the box the driver runs the Fibre Channel orders themselves: the
// manual one leaves the modules to the operator and says so.
TEST(ActivationDrivers, FibreChannelDriverRunsTheBuiltInOrders)
{
    OrderWorld world;
    world.monitor.fcOrder = ACTIVATION_MANUAL;
    EXPECT_EQ(activateFcModules(world.monitor), 0);
    EXPECT_TRUE(world.loggedInOrder(
        {"FC Activation order is Manual",
         "ZV-FC Module Firmware Updates have been completed. Please refer to the users guide for "
         "activation steps.",
         "Activating ZV-FC modules completed"}));
    EXPECT_FALSE(world.log.contains("not part of this build"));
}

} // namespace
