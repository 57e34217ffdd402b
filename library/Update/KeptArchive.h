// The moves of the domain configuration archive's files on one module that
// the rollback copies need, each ordered so that a module that had a whole
// active archive keeps one, and a kept copy only gives way to a whole one.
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

// Makes `keptPath` the module's active archive: the active archive (when
// there is one, `hadActive`) moved to asideArchivePath and the kept copy
// renamed in; the aside copy stays until dropAsideArchive or
// swapOutKeptArchive. When the kept copy did not come in, the old archive
// is put back, through new sessions that are tried again while the module
// cannot be reached. A restore cut off before, by a lost session or module,
// is finished first: an aside copy goes back when the active archive is
// missing, else it is removed. 0; the session's code; 123 the kept copy is
// not the active archive (the old one is back where the module allowed it).
[[nodiscard]] int swapInKeptArchive(const BayInfo_t& bay, const std::string& keptPath,
                                    bool& hadActive);

// Removes the archive that swapInKeptArchive left aside, through a new
// session while the module cannot be reached (ModuleSftpLink). 0; 1 it
// stays (logged; the next restore removes it).
[[nodiscard]] int dropAsideArchive(const BayInfo_t& bay);

// Undoes swapInKeptArchive: the active archive back to `keptPath`, then,
// when `hadActive`, the aside archive back as the active one, each move
// looked at through a new session when its answer is lost (renameLooked).
// 0; the failing move's code (logged as an ERROR naming what stands where).
[[nodiscard]] int swapOutKeptArchive(const BayInfo_t& bay, const std::string& keptPath,
                                     bool hadActive);
