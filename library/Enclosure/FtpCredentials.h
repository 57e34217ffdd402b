// The reader of an Ethernet module's FTP credential file: a user line and a
// password line, each a key, "=" and a value. The keys are not checked.
#pragma once

#include "SecureBuffer.h"

#include <cstddef>
#include <string>

// Bytes of the credential file that are read; the rest is ignored.
inline constexpr std::size_t ftpCredentialFileBytes = 1024;

// Reads `text` up to its first zero byte, split at every "=" and line feed
// (runs of them count as one): the second piece is the user name, the fourth
// the password, which goes straight into `password` and never through a
// plain string. 0 when both are non-empty, else 1 (`user` and `password`
// then hold whatever was found, possibly empty).
[[nodiscard]] int parseFtpCredentials(const SecureBuffer& text, std::string& user,
                                      SecureBuffer& password);
