// The readers of what download servers send: the HTTP reply head (read in
// pieces from a stream) and FTP control replies with the passive-mode ports.
// The first byte picks the reader and the size of the pieces.
#include "Transfers/FtpReply.h"
#include "Transfers/HttpTransfer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace tavu::transfers;

// Plays a server's bytes to one of the two reply readers through an in-memory stream, which hands
// out a bounded piece per read and then reports 0, the end of the stream. So the readers meet both
// replies split over many reads and replies cut short. A result outside its limits traps, which
// the fuzzer reports as a crash.
class MemoryStream final : public ByteStream {
public:
    MemoryStream(std::string_view data, std::size_t piece) : data_(data), piece_(piece) {}
    ssize_t readSome(void* out, std::size_t size) override
    {
        const std::size_t count = std::min({size, piece_, data_.size()});
        std::memcpy(out, data_.data(), count);
        data_.remove_prefix(count);
        return static_cast<ssize_t>(count);
    }
    bool writeAll(const void*, std::size_t) override { return true; }

private:
    std::string_view data_;
    std::size_t piece_;
};

void fuzzHttp(std::string_view data, std::size_t piece)
{
    MemoryStream stream(data, piece);
    std::string received;
    HttpReplyHead head;
    if (readReplyHead(stream, received, head) == HeadRead::Complete &&
        (head.headSize > received.size() || head.status < 0 || head.status > 999)) {
        __builtin_trap();
    }
}

void fuzzFtp(std::string_view data, std::size_t piece)
{
    MemoryStream stream(data, piece);
    const ReadPiece read = [&stream](char* buffer, std::size_t size) {
        return stream.readSome(buffer, size);
    };
    FtpReplyReader reader;
    std::string reply;
    // Both port parsers run on each complete reply, whatever its code; their results are dropped,
    // as only the sanitizers judge them.
    while (reader.read(read, reply) == FtpReplyRead::Complete) {
        if (reply.empty() || reply.size() > kFtpReplyLimit || reply.back() != '\n') {
            __builtin_trap();
        }
        (void)passivePort(reply);
        (void)extendedPassivePort(reply);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t selector = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    // The 1 keeps a piece from being empty, which would look like the end of the stream. Selectors
    // 0 and 1 give 1 byte, 2 and 3 give 65, and 255 gives 127 * 64 + 1 = 8129.
    const std::size_t piece = 1 + (selector >> 1) * 64u;
    if ((selector & 1) == 0) {
        fuzzHttp(input, piece);
    } else {
        fuzzFtp(input, piece);
    }
    return 0;
}
