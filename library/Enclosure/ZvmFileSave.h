// Saving the files the domain manager produces: the domain's configuration
// backup and its support dump, fetched from the primary domain manager by
// the form post.
#pragma once

#include "SecureBuffer.h"
#include "TavuContext.h"

#include <string>

// Saves the configuration backup of the primary enclosure's domain under
// `targetPath` or, when it is empty, under the name the domain manager
// offers, in the directory the program was started in (a relative target
// path is taken from there too, never from the work directory). The
// backup is encrypted with `cryptPassword` when one is given, whatever the
// FIPS mode. The password is wiped before the function returns and never
// logged. 0; 85 no primary enclosure; getPrimaryZvmAddress's code; the form
// post's code. A null context is the fatal assertion.
[[nodiscard]] int saveZvConfigFile(TavuContext* context, const std::string& targetPath,
                                   SecureBuffer cryptPassword);

// The same for the support dump; outside FIPS mode the encryption password
// is dropped (and the log says so), so the dump is requested without one.
[[nodiscard]] int saveZvSupportFile(TavuContext* context, const std::string& targetPath,
                                    SecureBuffer cryptPassword);
