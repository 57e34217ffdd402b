// The result-code texts of the library. Every library operation returns an
// index into this table; the front end prints the text and exits with the code.
#pragma once

#include <cstddef>
#include <string>

// Number of entries: codes 0 to 242. The last one only marks the end.
inline constexpr std::size_t tavuErrorCount = 243;

// Indexed by result code. The texts are what operators and their scripts have
// always seen, spelling included; never edit them.
extern const char* const tavuErrorMessages[tavuErrorCount];

// Result codes that the library's own frame uses by name.
enum TavuResult : int {
    TAVU_SUCCESS = 0,
    TAVU_FAILED = 1,
    TAVU_INVALID_PARAMETER = 4,
    TAVU_BW_NOT_INITIALISED = 9,
    TAVU_ZVM_NOT_INITIALISED = 10,
    TAVU_NO_WRITE_PERMISSION = 24,
    TAVU_AUTHENTICATION_REQUIRED = 27,
    TAVU_NOT_IMPLEMENTED = 28,
    TAVU_SOCKET_NOT_CREATED = 33,
    TAVU_ERROR_MAX = 242,
};

// The text shown for a code that is not in the table, so a stray code can never
// read past its end.
inline constexpr const char* tavuUnknownErrorText = "Unknown error code";
