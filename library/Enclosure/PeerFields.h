// What a text or number from a peer (the Bayward, a module's command line or
// vendor blocks) must be before it goes into the enclosure model. A value
// that does not fit fails that one module's reading, never the process.
#pragma once

#include <string_view>

// The record fields' capacity: 255 characters and the terminating zero.
inline constexpr std::size_t peerTextMaxLength = 255;

// Fits a text field: at most peerTextMaxLength characters, none of them a
// control character.
[[nodiscard]] bool fitsTextField(std::string_view text);

// The leading decimal number of `text` truncated to an int, as the module's
// generation numbers are read; false when it does not fit an int (or `text`
// does not fit a text field), `value` untouched.
[[nodiscard]] bool readTruncatedInt(std::string_view text, int& value);
