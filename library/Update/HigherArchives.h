// What the operator is told when the higher module of a committed rollback
// keeps configuration archives that the run meant to remove before its
// restart into the restored configuration: the module then boots on an
// archive that is not the one for the firmware it boots next, or the run
// cannot tell. A pure function of what the run saw, so that its text can be
// checked without modules.
#pragma once

#include <string>

struct HigherArchivesLeft {
    // "serial:bay".
    std::string moduleId;
    std::string address;
    // How far the run could see its archive files.
    enum class Seen {
        // Listed after the removal failed: `files` is what it keeps.
        kept,
        // The removal's outcome and the listing after it were not
        // answered: `files` is what it held before.
        unconfirmed,
        // Not even listed before: nothing was removed, `files` is empty.
        notListed,
        // All removed, and then the restart did not take place: `files`
        // is empty.
        removedNotRestarted,
    };
    Seen seen = Seen::kept;
    // The archive files (listConfigArchives' list), empty when none.
    std::string files;
    // The older firmware staged for its next reset; empty when nothing is
    // staged on it (the restart took it up, or it came back on another).
    std::string stagedVersion;
    // The firmware it runs, empty when it could not be read.
    std::string running;
};

// The ERROR text (without its "ERROR: " prefix), one console line: the
// module, the archive files it keeps (or may keep) and what its next reset
// boots.
[[nodiscard]] std::string higherArchivesText(const HigherArchivesLeft& left);
