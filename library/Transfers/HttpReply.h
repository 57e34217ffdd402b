// The head of an HTTP reply: status line and header block. Pure functions
// over memory, so the parsing can be fuzzed apart from the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavu::transfers {

// The header block must end within this many bytes of the reply.
inline constexpr std::size_t kHttpHeadLimit = 2048;

struct HttpReplyHead {
    int status = 0;
    std::size_t headSize = 0;                  // through the blank line
    std::optional<std::uint64_t> contentLength;
    // The value of a "Content-disposition: filename=" line, up to the next
    // "=" or the line's end; nothing when there is no such line.
    std::optional<std::string> offeredFileName;
};

enum class HttpHeadParse : std::uint8_t { NeedMore, Complete, Invalid };

// Parses the head at the start of `bytes`. NeedMore while no blank line has
// come within the limit; Invalid for a head that does not end within the
// limit, a status line that is too short or has no three-digit status, or a
// Content-Length that is not a single decimal number.
[[nodiscard]] HttpHeadParse parseHttpReplyHead(std::string_view bytes, HttpReplyHead& head);

} // namespace tavu::transfers
