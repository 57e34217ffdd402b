// How the client reads a vendor block's hex text from a Bayward answer.
// Apart from the transport so that every malformed answer can be tried
// without a Bayward that would send it.
#pragma once

#include "SecureBuffer.h"

#include <cstddef>
#include <string>

// Decodes `hex` (null: the answer had no block) into out. 0, or 78 when
// there is no block, it is not hex, or it holds more than `count` bytes; out
// is then untouched. A shorter block fills only the start of out.
[[nodiscard]] int bwDecodeBlock(const char* hex, int count, unsigned char* out);
// As bwDecodeBlock, for blocks whose first `needed` bytes the caller reads
// (an id, a status, a text field): a text shorter than that, or with an odd
// digit count, is 78 too. A text of `needed` to `count` bytes is accepted.
[[nodiscard]] int bwDecodeBlockHolding(const char* hex, int count, int needed,
                                       unsigned char* out);

// The Ethernet module's management address (bytes 29-32) and password
// (bytes 1-16, NUL-padded) from its credential block's hex text. 0; 78 for
// no block, one too short to hold both fields, password digits that are not
// hex, or an empty password; 79 for address digits that are not hex.
[[nodiscard]] int bwParseCredentials(const char* hex, int bay, std::string& address,
                                     SecureBuffer& password);

// The text of block[from, size) up to its first zero byte; never past size.
[[nodiscard]] std::string bwBlockText(const unsigned char* block, std::size_t from,
                                      std::size_t size);

// The version part of a decoded version block of `size` bytes: the text
// after its first byte, or for the second generation's block the version at
// its place when the status byte says it is there (else empty). 0, or 82
// when the status byte reports an error, whose text is then in `part`.
[[nodiscard]] int bwVersionPart(const unsigned char* block, std::size_t size, bool secondGeneration,
                                std::string& part);
