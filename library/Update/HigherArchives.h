// What the operator is told about the higher module of a committed
// rollback, whose archives the run sets aside before its restart into the
// restored configuration, when they do not simply go once it is verified
// on the older firmware: the module then boots on an archive that is not
// the one for the firmware it boots next, or holds archives aside, or the
// run cannot tell. A pure function of what the run saw, so that its text
// can be checked without modules.
#pragma once

#include <string>

struct HigherArchivesLeft {
    // "serial:bay".
    std::string moduleId;
    std::string address;
    // How far the run could see its archive files.
    enum class Seen {
        // Listed after a move aside was refused: `files` is what it keeps
        // under the archives' names.
        kept,
        // A move's outcome and the listing after it were not answered:
        // `files` is what it held before, but for what it answered moved.
        unconfirmed,
        // Not even listed before: nothing was moved, `files` is empty.
        notListed,
        // Set aside, and then the run did not see its restart end (or
        // could not make it): `aside` names them.
        asideNotRestarted,
        // It came back from its restart on `running`, the firmware it ran
        // (or its firmware could not be read, `running` empty): `files`
        // is back under its names.
        putBack,
        // The same, but not everything could be put back: `files` is what
        // is back, `aside` what stays aside.
        notPutBack,
    };
    Seen seen = Seen::kept;
    // The archive files (listConfigArchives' list), empty when none.
    std::string files;
    // The older firmware staged for its next reset; empty when nothing is
    // staged on it (the restart took it up, or it came back on another).
    std::string stagedVersion;
    // The firmware it runs, empty when it could not be read.
    std::string running;
    // The archives it holds aside, each "X as H" (heldArchivesList);
    // empty when none.
    std::string aside;
    // The module could not say what its next reset boots.
    bool nextBootUnread = false;
    // The held copy kept for the image staged on it, which the run's end
    // copied in as its active archive (it had none), or tried to
    // (`activeMade` false); empty when none was.
    std::string activeFrom{};
    bool activeMade = false;
};

// The ERROR text (without its "ERROR: " prefix), one console line: the
// module, the archive files it keeps (or may keep), those it holds aside,
// and what its next reset boots.
[[nodiscard]] std::string higherArchivesText(const HigherArchivesLeft& left);
