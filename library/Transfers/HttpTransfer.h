// Reading an HTTP reply from a transport: the head first, then the body
// straight into a file, piece by piece, so memory stays flat whatever the
// size of the file.
#pragma once

#include "Transfers/ByteStream.h"
#include "Transfers/HttpReply.h"
#include "Transfers/PartialFile.h"

#include <string>
#include <string_view>

namespace tavu::transfers {

enum class HeadRead : std::uint8_t {
    Complete,
    Empty,   // the peer closed before sending a byte
    Failed,  // read error or time-out
    Invalid, // see parseHttpReplyHead; also a close inside the head
};

// Reads until the head is complete. `received` keeps every byte read, the
// first bytes of the body included.
[[nodiscard]] HeadRead readReplyHead(ByteStream& in, std::string& received, HttpReplyHead& head);

enum class BodyCopy : std::uint8_t {
    Complete,
    Failed,      // read error or time-out
    Short,       // the peer closed before Content-Length bytes came
    WriteFailed, // the local file could not take them
};

// Writes the body (the bytes of `received` after the head, then the rest of
// the stream) to `file`: up to Content-Length when the head has one (later
// bytes are not part of the reply), else to the end of the stream.
[[nodiscard]] BodyCopy copyReplyBody(ByteStream& in, std::string_view received,
                                     const HttpReplyHead& head, PartialFile& file);

// Logs the text of an HTTP status and returns its result: 0 for 200, 154
// for the statuses the table names, 152 for any other.
[[nodiscard]] int httpStatusMessage(int status);

} // namespace tavu::transfers
