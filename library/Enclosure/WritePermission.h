// The check, before long work starts, that a path the operator gave for an
// output file can be written, so that a mistyped directory or a read-only
// location shows at once and not after a lengthy transfer.
#pragma once

#include <string>

// The test file created, and removed again, in the target's directory.
inline constexpr const char* writeTestFileName = "tavuwritetest.tmp";

// 0 when nothing speaks against `path`: it is empty, an existing file, a
// bare file name, or a new file in an existing directory (with `writeTest`
// also writable there). 22 (logged) when it names a directory, its directory
// is missing or is not a directory, or the path cannot be examined; 24
// (logged) when the test file cannot be created. Changes nothing but the
// test file, which it never leaves behind and never opens through a link.
[[nodiscard]] int checkWritePermission(const std::string& path, bool writeTest);
