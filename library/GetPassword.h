// Random passwords for the program's temporary Bayward user.
#pragma once

#include "SecureBuffer.h"

// Fills `out` with `length` characters: an upper-case letter, a lower-case
// letter, a digit, then printable ASCII from '!' to '~'. Every character is
// drawn from the system's cryptographic random source without modulo bias.
// A length below 3 is a programming error (fatal assertion). Returns 0, or 1
// when the random source fails or the buffer cannot be allocated; `out` is
// then empty.
[[nodiscard]] int generatePassword(unsigned length, SecureBuffer& out);

// Fills `out` with `length` lower-case letters from the same source, the form
// that the Fibre Channel modules' FTP account takes. Returns 0, or 1 when the
// random source fails or the buffer cannot be allocated; `out` is then empty.
[[nodiscard]] int generateLetters(unsigned length, SecureBuffer& out);

// One character from `low` to `high`, uniformly, from the same random source.
// `high` below `low`, or a failing random source, is the fatal assertion.
[[nodiscard]] char randomCharacter(char high, char low);
