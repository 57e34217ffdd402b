/*
 * Gives the command and delivery code block-level access to a module's vendor information. Reads
 * clear the caller's buffer first, and failed writes are logged with the block number and error
 * code. The response reader builds on the block read and reduces either generation's layout to one
 * id and status, so callers can treat both alike.
 */
#include "FcChannelIo.h"

#include "EngineLog.h"
#include "BwWrap.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <array>
#include <cstring>

void fcLogCode(int code)
{
    logErrorCode(code);
}

int fcReadBlock(bw_info_t* session, int bay, int block, int count, int needed,
                unsigned char* out)
{
    std::memset(out, 0, static_cast<std::size_t>(count));
    return fw_get_vendor_info_block_holding(session, bay, block, count, needed, out);
}

int fcWriteBlock(bw_info_t* session, int bay, int block, const unsigned char* data, int count,
                 const char* failureLabel)
{
    const int result = fw_set_vendor_info_block(session, bay, block, count, data);
    if (result != 0) {
        TAVU_LOG("%s = %d", failureLabel, block);
        fcLogCode(result);
    }
    return result;
}

int fcReadResponse(bw_info_t* session, int bay, FcGeneration generation, FcResponse& out)
{
    // One buffer serves both generations, so fcBlockBytes must not exceed fc2BlockBytes.
    std::array<unsigned char, fc2BlockBytes> buffer{};
    if (generation == FcGeneration::First) {
        if (const int result = fcReadBlock(session, bay, fcResponseBlock, fcBlockBytes,
                                           fcResponseBytesUsed, buffer.data());
            result != 0) {
            return result;
        }
        out = FcResponse{buffer[0], buffer[3]};
        return 0;
    }
    if (const int result =
            fcReadBlock(session, bay, fcResponseBlock, fc2BlockBytes, fc2ResponseBytesUsed,
                        buffer.data());
        result != 0) {
        return result;
    }
    out = FcResponse{buffer[1], buffer[7]};
    return 0;
}
