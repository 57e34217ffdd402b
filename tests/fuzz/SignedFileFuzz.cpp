// The signed-file reader over arbitrary bytes: block search, lengths, the
// certificate chain and the fingerprint fields.
#include "SignedFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const signedfile::MemorySource source({reinterpret_cast<const char*>(data), size});
    std::string reason;
    const auto layout = signedfile::parseSignedFile(source, reason);
    if (layout) {
        // The payload must lie inside the input whatever the blocks claim.
        if (layout->payloadStart > layout->payloadEnd || layout->payloadEnd > size)
            __builtin_trap();
        signedfile::decodeBase64(layout->signatureBase64, 512);
    }
    return 0;
}
