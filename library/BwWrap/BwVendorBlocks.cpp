// Vendor information blocks: the hex transport, and the revision, version
// and credential readers built on it.
#include "BwBlockText.h"
#include "BwCall.h"
#include "SecureBuffer.h"
#include "TavuInit.h"
#include "TavuInterface.h"
#include "TavuLog.h"

#include <openssl/crypto.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Moves fixed-size vendor blocks between a tray and the program as hex text, and derives revision,
// version and credentials from them. Raw reads and writes share vendorBlockLock, so the two don't
// overlap. The version reader builds on the revision reader and the raw read; the credential
// reader takes the hex text directly, since its parser works on text. Hex strings are wiped once
// used, because a block may contain a password.
constexpr int resultBlockError = 82;
constexpr int revisionBlock = 27;
constexpr int revisionBytes = 16;
constexpr int fc2Block = 15;
constexpr int fc2Bytes = 45;
constexpr int credentialBlock = 16;
constexpr int credentialBytes = 45;

using SoapLock = std::lock_guard<tavu::platform::CriticalSection>;

// The block's hex text, or an error (failed call, or an answer without one).
int readBlockText(bw_info_t* session, int bay, int block, int count, bool& present,
                  std::string& hex)
{
    return bwCall(session, [&](struct soap* context, const char* endpoint) {
        _qvbw__getInterconnectTrayVendorInfoBlockResponse answer{};
        const int call = soap_call_qvbw__getInterconnectTrayVendorInfoBlock(
            context, endpoint, "", bay, block, count, &answer);
        if (call == SOAP_OK) {
            // Records separately whether the answer had any block data, since the string alone
            // wouldn't tell a missing block from an empty one.
            present = answer.blockData != nullptr;
            hex = bwText(answer.blockData);
        }
        return call;
    });
}

// Reads a block; a `needed` of -1 takes any text of up to count bytes, else
// the text must hold at least `needed` whole bytes.
int readVendorBlock(bw_info_t* session, int bay, int block, int count, int needed,
                    unsigned char* out);

} // namespace

// Accepts a block shorter than `count`; `out` must have room for `count` bytes.
int fw_get_vendor_info_block(bw_info_t* session, int bay, int block, int count, unsigned char* out)
{
    return readVendorBlock(session, bay, block, count, -1, out);
}

// For callers that depend on a minimum length: a block with fewer than `needed` whole bytes is an
// error.
int fw_get_vendor_info_block_holding(bw_info_t* session, int bay, int block, int count,
                                     int needed, unsigned char* out)
{
    return readVendorBlock(session, bay, block, count, needed, out);
}

namespace {

int readVendorBlock(bw_info_t* session, int bay, int block, int count, int needed,
                    unsigned char* out)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    const SoapLock exchange(vendorBlockLock);
    bool present = false;
    std::string hex;
    if (const int result = readBlockText(session, bay, block, count, present, hex); result != 0) {
        return result;
    }
    // A missing block reaches the decoder as null, not as an empty string, so that it can tell
    // them apart.
    const char* text = present ? hex.c_str() : nullptr;
    const int decoded =
        needed < 0 ? bwDecodeBlock(text, count, out)
                   : bwDecodeBlockHolding(text, count, needed, out);
    // Some blocks carry a password (the FTP account of block 25).
    wipeString(hex);
    if (decoded != 0) {
        TAVU_LOG("Invalid vendor info block 0x%x from bay %d", block, bay);
    }
    return decoded;
}

} // namespace

// Sends `count` bytes from `data` as two uppercase hex digits each: the bytes 0x0A and 0xFF become
// "0AFF".
int fw_set_vendor_info_block(bw_info_t* session, int bay, int block, int count,
                             const unsigned char* data)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    const SoapLock exchange(vendorBlockLock);
    std::string hex;
    // Reserving the full length keeps the string from moving as it grows, which would leave pieces
    // of a password in freed memory that the wipe below can't reach.
    hex.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        // Two digits and the terminating zero; an unsigned char never needs more than two.
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", data[i]);
        hex += digits;
    }
    const int result = bwCall(session, [&](struct soap* context, const char* endpoint) {
        _qvbw__setInterconnectTrayVendorInfoBlockResponse answer{};
        const int sent = soap_call_qvbw__setInterconnectTrayVendorInfoBlock(
            context, endpoint, "", bay, block, const_cast<char*>(hex.c_str()), &answer);
        // A block may carry a password (a Fibre Channel module's FTP
        // account): the request went out through the context's send buffer.
        OPENSSL_cleanse(context->buf, sizeof(context->buf));
        return sent;
    });
    // Wiped only after bwCall has returned, because the operation reads the text whenever it runs.
    wipeString(hex);
    return result;
}

namespace {

void logReadFailure(int block, int result)
{
    TAVU_LOG("fw_get_vendor_info_block 0x%x failed", block);
    TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
}

} // namespace

int fw_get_revision_info(bw_info_t* session, int bay, std::string& revision)
{
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    // Zeroed so that bytes a shorter block doesn't fill have a defined value when the text is
    // taken from all 16.
    unsigned char buffer[revisionBytes] = {};
    if (const int result =
            fw_get_vendor_info_block(session, bay, revisionBlock, revisionBytes, buffer);
        result != 0) {
        TAVU_LOG("fw_get_vendor_info_block (0x%x )failed ", revisionBlock);
        return result;
    }
    revision = bwBlockText(buffer, 0, sizeof buffer);
    return 0;
}

// Joins the tray's revision and the version part of `block` with a space: "A" and "1.2" give "A
// 1.2". It makes two reads, and `version` changes only if both succeed and the block parses.
int fw_checkversion(bw_info_t* session, int bay, int block, int count, std::string& version)
{
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    std::string revision;
    if (const int result = fw_get_revision_info(session, bay, revision); result != 0) {
        return result;
    }
    // Block 15 gets 45 bytes and other blocks 16. A `count` of 60 is thus cut to 45 for block 15
    // and to 16 elsewhere, while a count of 8 stays 8 and the rest of the buffer remains zero.
    const std::size_t size = block == fc2Block ? fc2Bytes : revisionBytes;
    std::vector<unsigned char> buffer(size, 0);
    // The block never holds more than the buffer: a larger count is refused.
    const int asked = count > static_cast<int>(size) ? static_cast<int>(size) : count;
    if (const int result = fw_get_vendor_info_block(session, bay, block, asked, buffer.data());
        result != 0) {
        logReadFailure(block, result);
        return result;
    }
    std::string part;
    // On failure `part` holds the error text found in the block, which is logged before 82 is
    // returned.
    if (bwVersionPart(buffer.data(), size, block == fc2Block, part) != 0) {
        TAVU_LOG("fw_get_vendor_info_block 0x%x returned error String: %s", block, part.c_str());
        return resultBlockError;
    }
    version = revision + " " + part;
    return 0;
}

// Reads up to 45 bytes, that is 90 hex digits, and lets bwParseCredentials fill in `address` and
// `password`.
int fw_bw_get_TrayCredentials(bw_info_t* session, int bay, std::string& address,
                              SecureBuffer& password)
{
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    TAVU_ASSERT(session != nullptr);
    bool present = false;
    std::string hex;
    const int result = readBlockText(session, bay, credentialBlock, credentialBytes, present, hex);
    if (result != 0) {
        return result;
    }
    const int parsed = bwParseCredentials(present ? hex.c_str() : nullptr, bay, address, password);
    // Comes before the return so that the text is wiped whether or not it could be parsed.
    wipeString(hex);
    return parsed;
}
