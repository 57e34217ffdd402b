// Which configuration archive a module of the domain pair must have active:
// the one for the firmware its next reset boots. One reading of what the
// module says at the moment of the decision, and one decider that maps that
// reading to the move it needs, for the start of an update as for its ends.
//
// The reading asks the module itself: the firmware it runs and what it has
// in place for its next reset ("show intended_version"), and which copy it
// keeps and whether its active archive holds that copy's bytes. It never
// takes the alternate image for the next reset's firmware (a module that
// applied an image may still show the image it ran before there), nor what
// the run asked of the module (a restart answered is not a restart taken).
#pragma once

#include "EnclosureRecords.h"
#include "SecureBuffer.h"

#include <string>

// What a module of the pair says about its next reset and its archives.
struct NextBootReading {
    // The firmware the module runs (its composite version's first word).
    std::string runs;
    // The firmware its next reset boots, as the module states it: the image
    // in place for that reset, else the firmware it runs.
    std::string bootsNext;
    // The version of the copy of the configuration it keeps (its name's);
    // empty when it keeps none or the copy could not be looked up.
    std::string keptVersion;
    // The other pieces of that copy's name (serial, and a third piece
    // when there is one), to find it again.
    std::string keptSerial;
    std::string keptThird;
    // Its active archive holds the same bytes as that copy.
    bool activeIsKept = false;
    // An archive a rollback set aside (asideArchivePath) stands beside it.
    bool asideStands = false;
    // It has an active archive.
    bool activeStands = false;
    // A copy it keeps that a rollback holds aside for the restart of the
    // higher module (HeldArchives.h): its held path, and the version of the
    // copy (its kept name's); empty when it holds none.
    std::string heldKeptPath;
    std::string heldKeptVersion;
    // Empty when the module answered; else what could not be read, for the
    // console (the decision then moves nothing).
    std::string unread;

    [[nodiscard]] bool read() const { return unread.empty(); }
    // An image other than the firmware it runs is in place for the next
    // reset.
    [[nodiscard]] bool imageInPlace() const { return read() && bootsNext != runs; }
};

// Reads `bay`'s module over sessions of its own (a command session for the
// versions, SFTP for the archives). 0 with `reading` filled; otherwise the
// failing step's code, with `reading.unread` saying what could not be read.
[[nodiscard]] int readNextBoot(const BayInfo_t& bay, const std::string& serial,
                               NextBootReading& reading);

// The rest of a reading whose versions were read (readNextBootVersions):
// its kept copy, active, aside and held archives. 0, or the failing step's
// code with `reading.unread` set.
[[nodiscard]] int readNextBootArchives(const BayInfo_t& bay, const std::string& serial,
                                       NextBootReading& reading);

// Only the versions of the reading (`runs`, `bootsNext`), over one command
// session: for an exit that asks whether a restart the module answered was
// taken. 0, or the failing step's code with `reading.unread` set.
[[nodiscard]] int readNextBootVersions(const BayInfo_t& bay, NextBootReading& reading);
// The same through the module's address and password.
[[nodiscard]] int readNextBootVersions(const std::string& address, const SecureBuffer& password,
                                       NextBootReading& reading);

// What the module's archives need so that its active archive is the one
// for the firmware it boots next.
enum class PairArchiveMove {
    // Its archives stay as they are: they fit, or the reading cannot tell.
    // (Archives the run holds aside for a restart stay aside for the next
    // reset.)
    none,
    // Its copy kept for the older firmware its next reset boots becomes its
    // active archive (its active one stands aside).
    makeKeptActive,
    // Its active archive is a copy of what it keeps for other firmware than
    // the one its next reset boots, and the archive a rollback set aside
    // stands beside it: that archive, from before the rollback, becomes
    // its active one again (the copy stays kept under its name).
    putAsideBack,
    // It has no active archive, and the copy kept for the older firmware
    // its next reset boots is held aside (the higher module of a committed
    // rollback whose restart did not take that image up): a copy of it
    // becomes its active archive; the held files stay.
    copyHeldKeptActive,
    // This run restarted it into the firmware of the copy it made active,
    // and saw it come up there: the archive set aside for that restart goes.
    dropAside,
    // This run restarted it into the older firmware its archives were held
    // aside for, and it runs that firmware: the held archives go.
    dropHeld,
    // Its archives were held aside for a restart into older firmware that
    // it does not boot: they go back under their names.
    putHeldBack,
};

// What the run did to a module's archives, and what it saw of its restart:
// where to look, never what the module boots (that is the reading's).
struct PairRunFacts {
    // When the decision is made.
    enum class Moment {
        // The run's start, before anything is applied.
        start,
        // The run's restart of the module ended (or was given up).
        restartEnded,
        // An end of the run: completed, failed, stopped, signalled, taken
        // back.
        exit,
    };
    Moment moment = Moment::exit;
    // What this run did to the module's archives.
    enum class Did {
        nothing,
        // Its copy kept for the firmware its restart boots was made its
        // active archive, the archive it had set aside (before its restart,
        // or as a rollback's restore of the lower module).
        keptMadeActive,
        // Its archives were held aside for its restart into `heldFor`.
        archivesHeld,
    };
    Did did = Did::nothing;
    // The run saw the restart end on the firmware the module was restarted
    // into (the commit holds).
    bool restartVerified = false;
    // keptMadeActive, or nothing at an exit: the firmware it ran before the
    // run (as the run last saw it); empty for a rollback's restore, whose
    // lower module boots what it runs, and where the run did not look.
    std::string ranBefore;
    // keptMadeActive at an exit: the run applied an image to it (one it
    // applied none to boots what it runs).
    bool imageApplied = true;
    // archivesHeld: the older firmware its restart was to boot, and what the
    // enclosure manager shows of it (an image staged, the firmware it runs).
    std::string heldFor;
    bool shownStaged = false;
    std::string shownRuns;
};

// The one decision: from what the module says now and what the run did to
// it, the move that makes its active archive the one for the firmware it
// boots next. Nothing is removed unless the run restarted that module into
// its replacement; a module that cannot say gets no copy made active, and
// only what the run itself set aside for a restart or an image that it is
// not shown to boot goes back (the cases below).
// - At the start (nothing done yet): with an image in place that is older
//   than the firmware it runs (versions compared as texts, as the downgrade
//   decision does), a copy kept for that very image, and an active archive
//   that is not that copy, the copy is made active (makeKeptActive). A
//   module that boots next the firmware it runs, on an active archive that
//   is its copy kept for other firmware with the archive from before the
//   rollback aside (a stopped rollback whose staged image a reset did not
//   boot), gets that archive back (putAsideBack).
// - At an exit, a module with no active archive whose next reset boots an
//   image for which it holds a copy aside gets a copy of it as its active
//   archive (copyHeldKeptActive). One that the run did not restart and that
//   runs, with nothing in place, other firmware than it ran before (a reset
//   of its own booted the staged image) gets its copy kept for that
//   firmware made active when it is not (makeKeptActive). One that has an
//   image older than the firmware it runs in place, keeps a copy for that
//   very image and has another active archive (a rollback's module the run
//   did not restart) gets that copy made active, as at the start
//   (makeKeptActive).
// - After a restart into a copy made active: dropAside when the run saw it
//   come up; putAsideBack when the module runs the firmware it ran before
//   with nothing in place; else none (both stay, and the operator is told).
// - At an exit, a rollback's lower module whose archive the run restored:
//   putAsideBack unless its next reset boots an image (or it cannot say).
// - After a restart into held archives: none while its next reset boots
//   the older image (or the module cannot say while the enclosure manager
//   shows an image staged); dropHeld when the run saw it come up, or the
//   enclosure manager shows it on the older firmware; putHeldBack
//   otherwise.
[[nodiscard]] PairArchiveMove decidePairArchives(const NextBootReading& reading,
                                                 const PairRunFacts& facts);

// The console line for a module whose reading failed: what could not be
// read and that its archives are left as they are.
[[nodiscard]] std::string unreadNotice(const BayInfo_t& bay, const NextBootReading& reading);

// A version as a module or a record shows it ("4.40 B4.40"): the text
// before its first blank, as the reading compares versions.
[[nodiscard]] std::string versionOf(const std::string& shown);
