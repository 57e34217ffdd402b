// What the one decider makes of a pair module's reading at the start, after
// a restart and at the exits: only the module's own answer moves an
// archive, and a module that could not say moves nothing.
#include "Update/PairArchiveDecider.h"

#include <gtest/gtest.h>

namespace {

using Did = PairRunFacts::Did;
using Moment = PairRunFacts::Moment;
using Move = PairArchiveMove;

constexpr const char* notRead = "the firmware its next reset boots could not be read";

// The higher module of a rollback to 4.40 from 4.45: its archives held
// aside for a restart, none active.
NextBootReading heldAside()
{
    NextBootReading reading;
    reading.runs = "4.45";
    reading.bootsNext = "4.40";
    reading.heldKeptPath = "/images/archives/rollback_held_4.45_kept-4.40-ENC1.tgz";
    reading.heldKeptVersion = "4.40";
    return reading;
}

// A module on 4.45 with 4.40 staged, a copy kept for 4.40 that is not its
// active archive.
NextBootReading stagedOlder()
{
    NextBootReading reading;
    reading.runs = "4.45";
    reading.bootsNext = "4.40";
    reading.keptVersion = "4.40";
    reading.activeStands = true;
    return reading;
}

// A module back on 4.45 with nothing staged, its copy kept for 4.40 active
// and its archive from before the rollback aside.
NextBootReading asideBesideKept()
{
    NextBootReading reading;
    reading.runs = "4.45";
    reading.bootsNext = "4.45";
    reading.keptVersion = "4.40";
    reading.activeIsKept = true;
    reading.activeStands = true;
    reading.asideStands = true;
    return reading;
}

PairRunFacts at(Moment moment, Did did = Did::nothing)
{
    PairRunFacts facts;
    facts.moment = moment;
    facts.did = did;
    return facts;
}

// At an exit, a module the run saw on 4.45 and did not restart.
PairRunFacts bootedOnItsOwn()
{
    PairRunFacts facts = at(Moment::exit);
    facts.ranBefore = "4.45";
    return facts;
}

// A restart into the copy kept for 4.40, made active by the run; it ran
// 4.45.
PairRunFacts keptRestart(bool verified)
{
    PairRunFacts facts = at(Moment::restartEnded, Did::keptMadeActive);
    facts.ranBefore = "4.45";
    facts.restartVerified = verified;
    return facts;
}

// A restart into 4.40 of a module whose archives were held aside.
PairRunFacts heldRestart(bool verified, bool shownStaged, const char* shownRuns)
{
    PairRunFacts facts = at(Moment::restartEnded, Did::archivesHeld);
    facts.heldFor = "4.40";
    facts.restartVerified = verified;
    facts.shownStaged = shownStaged;
    facts.shownRuns = shownRuns;
    return facts;
}

// The rollback's lower module whose archive the run restored, at an exit.
PairRunFacts restoredLower(bool applied)
{
    PairRunFacts facts = at(Moment::exit, Did::keptMadeActive);
    facts.imageApplied = applied;
    return facts;
}

} // namespace

TEST(PairArchiveDecider, EachMomentOfTheRunIsOneCaseOfTheOneRule)
{
    struct Case {
        const char* name;
        NextBootReading (*reading)();
        void (*change)(NextBootReading&);
        PairRunFacts facts;
        Move expected;
    };
    const auto same = [](NextBootReading&) {};
    const auto unread = [](NextBootReading& r) { r.unread = notRead; };
    // A restart taken: the module boots what it runs.
    const auto onOlder = [](NextBootReading& r) {
        r.runs = "4.40";
        r.bootsNext = "4.40";
    };
    const auto backOnRan = [](NextBootReading& r) { r.bootsNext = "4.45"; };
    const Case cases[] = {
        // The start: only a module going back to older firmware boots it
        // on a kept copy.
        {"start: older image staged, copy kept for it", stagedOlder, same, at(Moment::start),
         Move::makeKeptActive},
        {"start: that copy is active already", stagedOlder,
         [](NextBootReading& r) { r.activeIsKept = true; }, at(Moment::start), Move::none},
        {"start: the staged image is newer", stagedOlder,
         [](NextBootReading& r) {
             r.bootsNext = "4.50";
             r.keptVersion = "4.50";
         },
         at(Moment::start), Move::none},
        {"start: the copy is for other firmware", stagedOlder,
         [](NextBootReading& r) { r.keptVersion = "4.30"; }, at(Moment::start), Move::none},
        {"start: not read", stagedOlder, unread, at(Moment::start), Move::none},
        {"start: a reset did not boot the staged image", asideBesideKept, same, at(Moment::start),
         Move::putAsideBack},
        // The copy for the firmware it boots next is the right archive.
        {"start: the active copy is for what it boots", asideBesideKept,
         [](NextBootReading& r) { r.keptVersion = "4.45"; }, at(Moment::start), Move::none},
        {"start: nothing aside", asideBesideKept, [](NextBootReading& r) { r.asideStands = false; },
         at(Moment::start), Move::none},
        // The start never copies held files: their settling is its own.
        {"start: held copy, none active", heldAside, same, at(Moment::start), Move::none},
        // An exit where the run did nothing to the module's archives.
        {"exit: staged 4.40, held copy for 4.40, none active", heldAside, same, at(Moment::exit),
         Move::copyHeldKeptActive},
        {"exit: its restart was taken", heldAside, onOlder, at(Moment::exit), Move::none},
        // Something else stands there already: never overwritten.
        {"exit: an active archive stands", heldAside,
         [](NextBootReading& r) { r.activeStands = true; }, at(Moment::exit), Move::none},
        {"exit: the held copy is for other firmware", heldAside,
         [](NextBootReading& r) { r.heldKeptVersion = "4.30"; }, at(Moment::exit), Move::none},
        {"exit: no copy held", heldAside,
         [](NextBootReading& r) {
             r.heldKeptPath.clear();
             r.heldKeptVersion.clear();
         },
         at(Moment::exit), Move::none},
        // A guess would move a file on a remembered restart.
        {"exit: not read", heldAside, unread, at(Moment::exit), Move::none},
        // A module the run did not restart, and a reset of its own booted
        // the staged 4.40 on the archive it had.
        {"exit: booted the image on its own", stagedOlder, onOlder, bootedOnItsOwn(),
         Move::makeKeptActive},
        {"exit: booted on its own, the copy is active", stagedOlder,
         [](NextBootReading& r) {
             r.runs = r.bootsNext = "4.40";
             r.activeIsKept = true;
         },
         bootedOnItsOwn(), Move::none},
        {"exit: booted other firmware on its own", stagedOlder,
         [](NextBootReading& r) { r.runs = r.bootsNext = "4.30"; }, bootedOnItsOwn(), Move::none},
        // Its archive is the one it ran on: a copy for that firmware is not
        // taken for a newer configuration.
        {"exit: still runs what it ran, keeps a copy for it", stagedOlder,
         [](NextBootReading& r) { r.bootsNext = r.keptVersion = "4.45"; }, bootedOnItsOwn(),
         Move::none},
        {"exit: booted on its own, not read", stagedOlder,
         [](NextBootReading& r) {
             r.runs = r.bootsNext = "4.40";
             r.unread = "its kept configuration copies could not be listed";
         },
         bootedOnItsOwn(), Move::none},
        // Where the run did not look at what it ran, nothing is inferred.
        {"exit: on 4.40 with nothing known of before", stagedOlder, onOlder, at(Moment::exit),
         Move::none},
        // After a restart into a copy the run made active.
        {"kept restart: seen to come up", stagedOlder, onOlder, keptRestart(true), Move::dropAside},
        {"kept restart: back on what it ran, nothing staged", stagedOlder, backOnRan,
         keptRestart(false), Move::putAsideBack},
        // Answered, not taken: its next reset boots the image on the copy.
        {"kept restart: the image stays staged", stagedOlder, same, keptRestart(false), Move::none},
        {"kept restart: not read", stagedOlder, unread, keptRestart(false), Move::none},
        {"kept restart: on other firmware", stagedOlder,
         [](NextBootReading& r) {
             r.runs = "4.50";
             r.bootsNext = "4.50";
         },
         keptRestart(false), Move::none},
        // The rollback's lower module whose archive the run restored.
        {"restored lower: boots the older image", stagedOlder, same, restoredLower(true),
         Move::none},
        {"restored lower: boots what it runs", stagedOlder, backOnRan, restoredLower(true),
         Move::putAsideBack},
        {"restored lower: after its restart into the older image", stagedOlder, onOlder,
         restoredLower(true), Move::putAsideBack},
        // Its versions were read where its archives could not be.
        {"restored lower: archives unread", stagedOlder,
         [](NextBootReading& r) {
             r.bootsNext = "4.45";
             r.unread = "its kept configuration copies could not be listed";
         },
         restoredLower(true), Move::putAsideBack},
        {"restored lower: cannot say", stagedOlder,
         [](NextBootReading& r) {
             r.bootsNext.clear();
             r.unread = notRead;
         },
         restoredLower(true), Move::none},
        // A module that could not be reached says neither version.
        {"restored lower: unreachable", stagedOlder,
         [](NextBootReading& r) {
             r = NextBootReading{};
             r.unread = "the module could not be reached";
         },
         restoredLower(true), Move::none},
        {"restored lower: no image applied", stagedOlder, unread, restoredLower(false),
         Move::putAsideBack},
        // After a restart into held archives.
        {"held restart: seen to come up", heldAside, onOlder, heldRestart(true, false, "4.40"),
         Move::dropHeld},
        {"held restart: seen to come up, not read", heldAside, unread,
         heldRestart(true, false, "4.45"), Move::dropHeld},
        // The run saw it come up on the older firmware: a stale answer
        // does not keep what the commit replaced.
        {"held restart: seen to come up, still stating the image", heldAside, same,
         heldRestart(true, false, "4.40"), Move::dropHeld},
        {"held restart: answered, older image still staged", heldAside, same,
         heldRestart(false, false, "4.45"), Move::none},
        {"held restart: shown staged, module cannot say", heldAside, unread,
         heldRestart(true, true, "4.45"), Move::none},
        {"held restart: shown staged, module boots what it runs", heldAside, onOlder,
         heldRestart(true, true, "4.40"), Move::dropHeld},
        {"held restart: shown on the older firmware", heldAside, onOlder,
         heldRestart(false, false, "4.40"), Move::dropHeld},
        {"held restart: back on what it ran", heldAside, backOnRan,
         heldRestart(false, false, "4.45"), Move::putHeldBack},
        {"held restart: not read, shown on what it ran", heldAside, unread,
         heldRestart(false, false, "4.45"), Move::putHeldBack},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        NextBootReading reading = each.reading();
        each.change(reading);
        EXPECT_EQ(decidePairArchives(reading, each.facts), each.expected);
    }
}

// A module left with an image staged over its archive from before the run
// (its apply stopped after the image was in place, and the run never
// restarted it): at the end, as at the next start, only a copy kept for an
// older image it boots next is made active; an upgrade's newer image boots
// on the archive the module runs with.
TEST(PairArchiveDecider, AtTheEndAnOlderImageStagedOverAnotherArchiveGetsItsKeptCopyActive)
{
    struct Case {
        const char* name;
        void (*change)(NextBootReading&);
        PairArchiveMove expected;
    };
    const Case cases[] = {
        {"rollback: 4.40 staged, copy kept for 4.40, pre-run archive active",
         [](NextBootReading&) {}, PairArchiveMove::makeKeptActive},
        {"its copy is already active",
         [](NextBootReading& r) { r.activeIsKept = true; }, PairArchiveMove::none},
        {"its copy is kept for other firmware",
         [](NextBootReading& r) { r.keptVersion = "4.30"; }, PairArchiveMove::none},
        {"it keeps no copy", [](NextBootReading& r) { r.keptVersion.clear(); },
         PairArchiveMove::none},
        {"its restart took 4.40 up", [](NextBootReading& r) { r.runs = "4.40"; },
         PairArchiveMove::none},
        {"not read", [](NextBootReading& r) {
             r.unread = "the firmware its next reset boots could not be read";
         },
         PairArchiveMove::none},
        // The upgrade road's mirror: 4.50 staged over the archive it runs
        // 4.45 with, which is the one for 4.50; the copy kept is the
        // upgrade's for 4.45.
        {"upgrade: 4.50 staged, copy kept for 4.45", [](NextBootReading& r) {
             r.bootsNext = "4.50";
             r.keptVersion = "4.45";
         },
         PairArchiveMove::none},
        // Even a copy named for the newer image is not what it boots on.
        {"upgrade: 4.50 staged, a copy kept for 4.50", [](NextBootReading& r) {
             r.bootsNext = "4.50";
             r.keptVersion = "4.50";
         },
         PairArchiveMove::none},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        NextBootReading reading;
        reading.runs = "4.45";
        reading.bootsNext = "4.40";
        reading.keptVersion = "4.40";
        reading.keptSerial = "ENC1";
        reading.activeStands = true;
        each.change(reading);
        EXPECT_EQ(decidePairArchives(reading, PairRunFacts{}), each.expected);
    }
}
