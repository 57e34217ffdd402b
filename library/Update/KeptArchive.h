// The copies of the domain configuration archive that a store for a later
// rollback makes on one module, each ordered so that a kept copy only gives
// way to a whole one. The active archive's own moves on a rollback restore
// are ArchiveMoves'.
//
// Each call opens its own SFTP sessions as the module account; results are
// codes of the library's error table.
#pragma once

#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/ZvmConfigArchive.h"

#include <string>

struct BayInfo_t;

// Downloads the module's `remotePath` into the local file `localName` and
// checks that it is a whole gzip-compressed tar. 0; the session's or the
// download's code; 1 not whole (the local file is then removed).
[[nodiscard]] int fetchWholeArchive(const BayInfo_t& bay, const std::string& remotePath,
                                    const std::string& localName);

// Puts the local file `localName` on the module as zvmArchivesDirectory +
// `keptName`: a replacement cut off before finished first
// (finishKeptReplacements), uploaded under incomingKeptPath, its size
// compared with the local file's, a kept copy of the same name set aside,
// renamed into place; only then are the set-aside copy and every other kept
// copy removed. A rename whose answer was lost is looked at through a new
// session before it counts as failed, and a kept copy set aside for a new
// one that did not come in goes back through new sessions while the module
// cannot be reached (ArchiveMoves.h): a failure leaves the module's kept
// copies as they were, under their names. 0; the session's or the upload's
// code; 49 the uploaded size differs; 123 a rename failed; 1 an older kept
// copy could not be removed, or a move's outcome could not be told.
[[nodiscard]] int installKeptCopy(const BayInfo_t& bay, const std::string& localName,
                                  const std::string& keptName);

// Puts a copy of the module's `sourcePath` (a whole configuration archive;
// one that is not is not copied) in as its active archive, through
// incomingKeptPath, for a module that has none; `sourcePath` stays. 0; the
// session's, download's or upload's code; 1 not whole; 49 the uploaded size
// differs; 123 not renamed into place (an active archive stands there).
[[nodiscard]] int copyIntoActive(const BayInfo_t& bay, const std::string& sourcePath);
