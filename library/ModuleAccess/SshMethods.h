// The transport choices offered to the modules' SSH servers. The modules
// negotiate from these lists, so they are set on every session before its
// start-up instead of taking whatever the SSH library prefers.
#pragma once

#include <array>
#include <string_view>

struct _LIBSSH2_SESSION;

namespace tavu::moduleaccess {

struct MethodPreference {
    int kind;               // LIBSSH2_METHOD_*
    std::string_view list;  // comma-separated, most preferred first
};

// Key exchange, host key, encryption and MAC both ways, compression both ways.
extern const std::array<MethodPreference, 8> moduleMethodPreferences;

// The group sizes the modules expect in a group-exchange request (bits).
// The SSH library in use sends its own built-in sizes: see groupExchangeSizesSettable.
struct GroupExchangeSizes {
    int minimumBits;
    int preferredBits;
    int maximumBits;
};
inline constexpr GroupExchangeSizes moduleGroupExchange{1024, 1536, 2048};

// Sets every list of moduleMethodPreferences on the session. A list the
// library does not know at all is logged and left at the library's default,
// so the session can still reach modules that offer newer methods. Returns 0,
// or the number of lists that could not be set.
[[nodiscard]] int applyModuleMethodPreferences(_LIBSSH2_SESSION* session);

} // namespace tavu::moduleaccess
