// Removal of a directory tree such as the per-process work directory.
#pragma once

#include <string>

namespace tavu::platform {

// Removes absolutePath and everything below it. Symbolic links are removed
// as links and never followed, so nothing outside the tree is touched; when
// absolutePath itself is a link only the link goes. Removal goes on past an
// entry that cannot be removed and reports the first failure.
// Results: kOk; kInvalidArgument (errnoOut EINVAL) for an empty or relative
// path, for "/" in any spelling and for a path with a ".." component;
// kSystemError with errnoOut (ENOENT when the path does not exist).
[[nodiscard]] int removeDirectoryTree(const std::string& absolutePath, int& errnoOut);

} // namespace tavu::platform
