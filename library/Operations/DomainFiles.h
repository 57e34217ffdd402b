// The library operations behind the actions configbackup and supportdump:
// the session checks, the check of the operator's target path, and the save
// of the file the domain manager produces.
#pragma once

#include "SecureBuffer.h"
#include "TavuInterface.h"

#include <string>

// Where an operator's output path names a file: a relative path is taken
// from the directory the program was started in (never from the work
// directory, which is removed at the end); an absolute one, and an empty
// one, as given.
[[nodiscard]] std::string operatorOutputPath(const std::string& path);

// Saves the configuration backup of the enclosure's domain under
// `targetPath` (empty: the name the domain manager offers, in the start
// directory), encrypted with `cryptPassword` when one is given. 27 without
// a Bayward session, 86 when the enclosure is in no domain, 27 without a
// domain login, 10 when the domain manager is not initialised, 3 when the
// domain user may not save the backup, 22 when the target path names a
// directory or a file that already exists (an existing file is never
// replaced), 24 when its directory cannot be written; otherwise the save's
// result. The password is wiped on every return and never logged.
[[nodiscard]] int getConfigBackup(const std::string& targetPath, TavuInterface& iface,
                                  SecureBuffer cryptPassword);

// The same for the domain's support dump.
[[nodiscard]] int getSupportDump(const std::string& targetPath, TavuInterface& iface,
                                 SecureBuffer cryptPassword);
