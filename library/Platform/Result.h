// Result codes of the POSIX layer. 0 is success; callers map the others to
// the library's own error table where they know the operation and the peer.
// Functions that fail on a system call also hand back the errno value.
#pragma once

namespace tavu::platform {

inline constexpr int kOk = 0;
// A system call failed; the errno out-parameter says which way.
inline constexpr int kSystemError = 1;
// The caller passed something this layer refuses (relative path, "/", ...).
inline constexpr int kInvalidArgument = 2;
// Another process holds the resource.
inline constexpr int kBusy = 3;
// The console or pipe has nothing more to give: no prompt may wait again.
inline constexpr int kEndOfInput = 4;

} // namespace tavu::platform
