// The process's own argument strings, which every local user can read for as
// long as the process runs (/proc/PID/cmdline, and so ps).
#pragma once

#include <cstddef>

namespace tavu::platform {

// Overwrites `count` bytes of `argument` from `offset` on with NUL bytes, so
// that the process's argument list shows them blank from now on; the
// argument's terminating NUL and the bytes of every other argument stay as
// they are. Bytes past the argument's end are never touched: `offset` and
// `count` are cut to its length. A null `argument` is left alone.
void blankProcessArgument(char* argument, std::size_t offset, std::size_t count);

} // namespace tavu::platform
