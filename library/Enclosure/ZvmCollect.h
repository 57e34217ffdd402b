// The "show all" output of the Bayward, of the remote management endpoint
// and of the domain manager, saved as text files for the collect action.
#pragma once

#include "TavuContext.h"

#include <string>

enum CollectTarget : int {
    COLLECT_TARGET_BAYWARD = 1,
    COLLECT_TARGET_ZVM = 2,
    COLLECT_TARGET_REMOTE_ENDPOINT = 3,
};

// Where an operator's output path lands: an absolute path as given, a
// relative one in the directory the program was started in (never the
// work directory, which is removed at the end). Outside a library run, a
// bare name or one that begins with "." or ".." is taken one level up.
[[nodiscard]] std::string collectOutputPath(const std::string& path);

// Saves the target's show output to `path`. 0; 37 for an unknown target;
// 85 without a primary enclosure; 150 when the domain manager cannot be
// found or the enclosure is in no domain; or the failing step's code (a
// partly written file stays).
[[nodiscard]] int collectZvmInfo(int target, const std::string& path, TavuContext& context);
