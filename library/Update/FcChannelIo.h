// What the channel's routines share: the bay check, block reads that refuse
// an answer without the bytes their reader uses, writes with their failure lines, and the
// response block of either generation.
#pragma once

#include "FcChannel.h"

struct bw_info_t;

inline constexpr int fcResultBadParameter = 4;

enum class FcGeneration { First, Second };

// Id and status of the last command the module took.
struct FcResponse {
    int id = 0;
    int status = 0;
};

// "ErrorCode :%d  Error :%s".
void fcLogCode(int code);
// Reads `count` bytes of `block` into a zeroed `out`. An answer of at least
// `needed` bytes is taken (bytes it lacks stay zero); a shorter, odd,
// longer or non-hex answer is 78.
[[nodiscard]] int fcReadBlock(bw_info_t* session, int bay, int block, int count, int needed,
                              unsigned char* out);
// Writes the block; on failure logs "<failureLabel> = <block>" and the code.
[[nodiscard]] int fcWriteBlock(bw_info_t* session, int bay, int block, const unsigned char* data,
                               int count, const char* failureLabel);
// Reads block 15 in the generation's size and picks its id and status.
[[nodiscard]] int fcReadResponse(bw_info_t* session, int bay, FcGeneration generation,
                                 FcResponse& out);
