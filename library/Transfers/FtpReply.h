// Reading FTP server replies and the passive-mode answers, from bytes that
// come in pieces of any size. Pure functions over memory, so the parsing can
// be fuzzed apart from the network.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace tavu::transfers {

// A reply longer than this is no answer to one of our commands.
inline constexpr std::size_t kFtpReplyLimit = 65'535;

// Gives the next piece of the control connection: the count, 0 at its end,
// -1 on error or time-out.
using ReadPiece = std::function<ssize_t(char* buffer, std::size_t size)>;

enum class FtpReplyRead : std::uint8_t { Complete, Failed, TooLong };

// Collects one whole reply. A reply is complete at the end of its first line,
// or, when that line is "ddd-", at the end of the first later line that
// begins "ddd " with the same code. Bytes after the reply are kept for the
// next one, so a server that sends two replies in one piece loses neither.
class FtpReplyReader {
public:
    // On Complete `reply` holds every line of the reply; a connection that
    // ends or fails before the reply is complete is Failed, never a wait.
    [[nodiscard]] FtpReplyRead read(const ReadPiece& readPiece, std::string& reply);

private:
    std::string pending_;
    // Where the search for the end of the reply in pending_ goes on: every
    // line before it has been looked at. Without it a server sending a long
    // multi-line reply a byte at a time made every byte rescan all of it.
    std::size_t scanFrom_ = 0;
};

// The offset just past the complete reply at the start of `text`, or
// nothing while it is incomplete.
[[nodiscard]] std::optional<std::size_t> ftpReplyEnd(std::string_view text);
// The same, for a text that only grew at its end since the last call with
// the same `scanFrom` (0 at first): the lines before it are not looked at
// again, and it is moved past the lines looked at now.
[[nodiscard]] std::optional<std::size_t> ftpReplyEnd(std::string_view text, std::size_t& scanFrom);

// The data port of a "227 ... (h1,h2,h3,h4,p1,p2)" reply: p1 * 256 + p2. The
// address numbers are ignored: the data connection always goes to the host
// the control connection reached.
[[nodiscard]] std::optional<std::uint16_t> passivePort(std::string_view reply);
// The data port of a "229 ... (|||port|)" reply.
[[nodiscard]] std::optional<std::uint16_t> extendedPassivePort(std::string_view reply);

} // namespace tavu::transfers
