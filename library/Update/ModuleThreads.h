// The threads of an update run: one update thread per module that needs the
// package image, then the run's monitor; and the summary that ends a run.
#pragma once

#include "ApiRecords.h"

#include <cstdio>
#include <string>
#include <vector>

struct TavuContext;

// Gives every bay of every enclosure a fresh ModuleUpdateContext, starts an
// update thread for each selected module that needs the image (every
// upgradable module of a known type with the version force), sets the
// update phase to 2 and starts the monitor with the context's
// monitorContext, in every case. The run keeps its own copy of the options,
// the package images and the enclosures (UpdateRunData), shared by its
// threads. Returns without waiting for any thread: 0. A null context is the
// fatal assertion.
[[nodiscard]] int startModuleUpdates(const std::vector<std::string>& moduleIds,
                                     TavuContext* context, const UpdateOptions& options);

// The order an options' order index (-oe, -of) stands for: 0 odd-even,
// 1 parallel, 2 serial, 3 manual; `fallback` for any other index.
[[nodiscard]] int activationOrderOf(int orderIndex, int fallback);

// Ends a run: logs its outcome, closes and deletes the lock file
// ("lockfile.txt" in the current directory, or where `lockFilePath` says:
// the run's directory, for a summary written after the library may have left
// it), clears lockFile and gives up the per-Bayward lock. Returns `result`.
[[nodiscard]] int reportUpdateSummary(int result, std::FILE*& lockFile,
                                      const std::string& lockFilePath = "lockfile.txt");
