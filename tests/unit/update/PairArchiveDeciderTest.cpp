// What the deciders make of a pair module's reading: only the module's own
// answer moves an archive, and a module that could not say moves nothing.
#include "Update/PairArchiveDecider.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace

TEST(PairArchiveDecider, AtTheEndOnlyAModuleWithoutAnActiveArchiveGetsItsHeldCopyForWhatItBoots)
{
    struct Case {
        const char* name;
        void (*change)(NextBootReading&);
        PairArchiveMove expected;
    };
    const Case cases[] = {
        {"staged 4.40, held copy for 4.40, none active", [](NextBootReading&) {},
         PairArchiveMove::copyHeldKeptActive},
        // Its restart was taken: it boots what it runs.
        {"nothing staged", [](NextBootReading& r) { r.runs = "4.40"; },
         PairArchiveMove::none},
        // Something else stands there already: never overwritten.
        {"an active archive stands", [](NextBootReading& r) { r.activeStands = true; },
         PairArchiveMove::none},
        {"the held copy is for other firmware",
         [](NextBootReading& r) { r.heldKeptVersion = "4.30"; }, PairArchiveMove::none},
        {"no copy held", [](NextBootReading& r) {
             r.heldKeptPath.clear();
             r.heldKeptVersion.clear();
         },
         PairArchiveMove::none},
        // What it boots next was not read: a guess would move a file on a
        // remembered restart.
        {"not read", [](NextBootReading& r) {
             r.unread = "the firmware its next reset boots could not be read";
         },
         PairArchiveMove::none},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        NextBootReading reading = heldAside();
        each.change(reading);
        EXPECT_EQ(decideAtExit(reading), each.expected);
        // The start never copies held files: their settling is its own.
        EXPECT_NE(decideAtStart(reading), PairArchiveMove::copyHeldKeptActive);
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
        EXPECT_EQ(decideAtExit(reading), each.expected);
    }
}
