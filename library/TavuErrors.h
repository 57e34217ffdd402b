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

// Result codes that are returned by name in more than one place.
enum TavuResult : int {
    TAVU_SUCCESS = 0,
    TAVU_FAILED = 1,
    TAVU_NO_PRIVILEGES = 3,
    TAVU_INVALID_PARAMETER = 4,
    TAVU_FILE_NOT_READ = 8,
    TAVU_BW_NOT_INITIALISED = 9,
    TAVU_ZVM_NOT_INITIALISED = 10,
    TAVU_MODULES_NOT_SUPPORTED = 17,
    TAVU_FILE_NOT_OPENED = 23,
    TAVU_NO_WRITE_PERMISSION = 24,
    TAVU_FILE_NOT_WRITTEN = 25,
    TAVU_AUTHENTICATION_REQUIRED = 27,
    TAVU_NOT_IMPLEMENTED = 28,
    TAVU_SOCKET_NOT_CREATED = 33,
    TAVU_NO_SSH_SESSION = 52,
    TAVU_CONNECT_FAILED = 61,
    TAVU_BW_INIT_FAILED = 67,
    TAVU_BW_NOT_PRIMARY = 75,
    TAVU_ENCLOSURE_NOT_SUPPORTED = 80,
    TAVU_NOT_PRIMARY_IN_DOMAIN = 84,
    TAVU_NO_PRIMARY_ENCLOSURE = 85,
    TAVU_NO_MODULE_CONTACT = 88,
    TAVU_PAIR_NOT_ACTIVATED = 100,
    TAVU_SSL_CONNECT_ERROR = 101,
    TAVU_SSL_WRITE_ERROR = 103,
    TAVU_FTP_SERVER_NOT_READY = 107,
    TAVU_MODULE_NOT_PRESENT = 119,
    // A rename of a domain configuration archive on a module failed.
    TAVU_CHECKPOINT_RENAME_FAILED = 123,
    // The module never reported the firmware it was restarted into.
    TAVU_RESET_TIMED_OUT = 131,
    TAVU_ROLE_NOT_RESTORED = 139,
    TAVU_NO_PRIMARY_ZVM = 150,
    TAVU_INVALID_HTTP_RESPONSE = 151,
    TAVU_ROLLBACK_LOWEST_BAY_FAILED = 203,
    TAVU_ROLLBACK_ODD_SIDE_FAILED = 204,
    TAVU_ROLLBACK_ACTIVATION_FAILED = 205,
    TAVU_WRONG_ROLE_AFTER_FAILOVER = 211,
    TAVU_ENCLOSURE_INFO_FAILED = 213,
    TAVU_RESOLVE_FAILED = 219,
    TAVU_NO_VALID_BACKUP = 220,
    TAVU_NO_ZVM_DOMAIN = 235,
    TAVU_ERROR_MAX = 242,
};

// The text shown for a code that is not in the table, so a stray code can never
// read past its end.
inline constexpr const char* tavuUnknownErrorText = "Unknown error code";
