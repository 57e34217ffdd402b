// How the client reads a vendor block's hex text from a Bayward answer.
// Apart from the transport so that every malformed answer can be tried
// without a Bayward that would send it.
#pragma once

#include "SecureBuffer.h"

#include <string>

// Decodes `hex` (null: the answer had no block) into out. 0, or 78 when
// there is no block, it is not hex, or it holds more than `count` bytes; out
// is then untouched. A shorter block fills only the start of out.
[[nodiscard]] int bwDecodeBlock(const char* hex, int count, unsigned char* out);

// The Ethernet module's management address (bytes 29-32) and password
// (bytes 1-16, NUL-padded) from its credential block's hex text. 0; 78 for
// no block, one too short to hold both fields, password digits that are not
// hex, or an empty password; 79 for address digits that are not hex.
[[nodiscard]] int bwParseCredentials(const char* hex, int bay, std::string& address,
                                     SecureBuffer& password);
