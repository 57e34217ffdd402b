// The configuration archives that the higher module of a committed rollback
// holds set aside while the run restarts it into the restored
// configuration: they belong to the firmware it ran, and go for good only
// once it is verified on the older firmware; a module that comes back on
// the firmware it ran gets them back under their names.
//
// A held name ("rollback_held_" version "_" ...) carries the version of the
// firmware the module ran when they were set aside and the name they go
// back to. It neither begins with "zvmConfig" nor holds "zvmConfig-", so
// that no reader takes it for an active or a kept archive (the listings,
// the kept-copy lookup and the removal of old kept copies), and it is none
// of the names ArchiveMoves gives its own moves.
#pragma once

#include "Enclosure/ArchiveMoves.h"
#include "EnclosureRecords.h"

#include <string>
#include <vector>

inline constexpr const char* heldArchivePrefix = "rollback_held_";

// The held path of the archive `path` (the active archive or a kept copy)
// of a module that runs `version`.
[[nodiscard]] std::string heldArchivePath(const std::string& path, const std::string& version);

// The archive path the held file `name` (a file name of the archives'
// directory) goes back to, and the version it was set aside from; false
// when `name` is no held name.
[[nodiscard]] bool heldArchiveOrigin(const std::string& name, std::string& path,
                                     std::string& version);

// Moves each of `paths`, in their order, to its held path on the module of
// `bay`, each move confirmed through a new session when its answer is lost
// (renameLooked); the first move refused or not confirmed ends the moves.
// `moved`: the paths moved. 0; 123 a move was refused; otherwise the
// session's code (that move's outcome unknown). Sessions end by the
// thread's deadline (TavuSsh::ThreadDeadline).
[[nodiscard]] int setArchivesAside(const BayInfo_t& bay, const std::vector<std::string>& paths,
                                   const std::string& version, std::vector<std::string>& moved);

// Puts each of `moved` back from its held path under its own name.
// `back`: the paths back. 0, or the first failing move's code (the rest
// stay aside).
[[nodiscard]] int putBackHeldArchives(const BayInfo_t& bay, const std::vector<std::string>& moved,
                                      const std::string& version, std::vector<std::string>& back);

// Removes the held paths of `moved`. 0; 1 some stay (logged, and, with
// `stay`, their held paths there).
[[nodiscard]] int dropHeldArchives(const BayInfo_t& bay, const std::vector<std::string>& moved,
                                   const std::string& version,
                                   std::vector<std::string>* stay = nullptr);

// The start of an update, on the module of `link`: each held file that a
// run cut off left goes back under its name when the module runs the
// firmware it was set aside from, has no image applied since its last reset
// (the update markers say so) and that name is free; one with the same
// bytes as the file under its name is removed; any other stays, and the
// operator is told on the console (the run goes on: no reader takes it
// for an archive). Main thread only (it gives a console notice).
void settleHeldArchives(ModuleSftpLink& link);

// "X as H" for each of `moved` and its held path, ", " between them.
[[nodiscard]] std::string heldArchivesList(const std::vector<std::string>& moved,
                                           const std::string& version);
