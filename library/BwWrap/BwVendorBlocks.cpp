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

constexpr int resultBadBlock = 78;
constexpr int resultNoAccessInfo = 79;
constexpr int resultBlockError = 82;
constexpr int revisionBlock = 27;
constexpr int revisionBytes = 16;
constexpr int fc2Block = 15;
constexpr int fc2Bytes = 45;
constexpr int credentialBlock = 16;
constexpr int credentialBytes = 45;
// Text positions in the credential block's hex: bytes 1-16 and 29-32.
constexpr std::size_t passwordDigitsAt = 2;
constexpr int passwordDigits = 32;
constexpr std::size_t addressDigitsAt = 58;
constexpr int addressDigits = 8;

using SoapLock = std::lock_guard<tavu::platform::CriticalSection>;

// The credential block holds the module password: overwrite every copy
// before it is released (volatile, so the stores are not optimised away).
void wipeBytes(void* data, std::size_t size)
{
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = 0;
    }
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Decodes `digits` hex digits (all checked before) into out.
void decodeDigits(const char* text, std::size_t digits, unsigned char* out)
{
    std::size_t at = 0;
    std::size_t written = 0;
    if (digits % 2 == 1) {
        out[written++] = static_cast<unsigned char>(digitValue(text[at++]));
    }
    for (; at < digits; at += 2) {
        out[written++] =
            static_cast<unsigned char>(digitValue(text[at]) * 16 + digitValue(text[at + 1]));
    }
}

// The block's hex text, or an error (failed call, or an answer without one).
int readBlockText(bw_info_t* session, int bay, int block, int count, bool& present,
                  std::string& hex)
{
    return bwCall(session, [&](struct soap* context, const char* endpoint) {
        _qvbw__getInterconnectTrayVendorInfoBlockResponse answer{};
        const int call = soap_call_qvbw__getInterconnectTrayVendorInfoBlock(
            context, endpoint, "", bay, block, count, &answer);
        if (call == SOAP_OK) {
            present = answer.blockData != nullptr;
            hex = bwText(answer.blockData);
        }
        return call;
    });
}

// Reads a block; `exact` refuses any text that is not count bytes.
int readVendorBlock(bw_info_t* session, int bay, int block, int count, unsigned char* out,
                    bool exact);

} // namespace

int Hex2bin(const char* text, unsigned char* out, int maxDigits)
{
    std::size_t digits = 0;
    while (static_cast<int>(digits) < maxDigits && text[digits] != '\0') {
        if (digitValue(text[digits]) < 0) {
            return 1;
        }
        ++digits;
    }
    decodeDigits(text, digits, out);
    return 0;
}

int hexDecode(unsigned char* out, const char* text, int capacity)
{
    const std::size_t digits = std::strlen(text);
    for (std::size_t i = 0; i < digits; ++i) {
        if (digitValue(text[i]) < 0) {
            return -1;
        }
    }
    const std::size_t bytes = (digits + 1) / 2;
    if (capacity < 0 || bytes > static_cast<std::size_t>(capacity)) {
        return -1;
    }
    decodeDigits(text, digits, out);
    return static_cast<int>(bytes);
}

int fw_get_vendor_info_block(bw_info_t* session, int bay, int block, int count, unsigned char* out)
{
    return readVendorBlock(session, bay, block, count, out, false);
}

int fw_get_vendor_info_block_exact(bw_info_t* session, int bay, int block, int count,
                                   unsigned char* out)
{
    return readVendorBlock(session, bay, block, count, out, true);
}

namespace {

int readVendorBlock(bw_info_t* session, int bay, int block, int count, unsigned char* out,
                    bool exact)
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
    // A block with a status or an id in it must be whole: a short or odd
    // text would let missing bytes read as zero, or shift every byte.
    const bool whole = present && hex.size() == static_cast<std::size_t>(count) * 2;
    const int decoded = exact && !whole
                            ? resultBadBlock
                            : bwDecodeBlock(present ? hex.c_str() : nullptr, count, out);
    // Some blocks carry a password (the FTP account of block 25).
    wipeString(hex);
    if (decoded != 0) {
        TAVU_LOG("Invalid vendor info block 0x%x from bay %d", block, bay);
    }
    return decoded;
}

} // namespace

int bwDecodeBlock(const char* hex, int count, unsigned char* out)
{
    // A block the caller cannot use must not pass for one: the buffer would
    // keep the previous block's bytes.
    if (hex == nullptr || hexDecode(out, hex, count) < 0) {
        return resultBadBlock;
    }
    return 0;
}

int fw_set_vendor_info_block(bw_info_t* session, int bay, int block, int count,
                             const unsigned char* data)
{
    TAVU_ASSERT(session != nullptr);
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    const SoapLock exchange(vendorBlockLock);
    std::string hex;
    hex.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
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
    wipeString(hex);
    return result;
}

namespace {

// The text of buf[from, size) up to its first NUL; never past the buffer.
std::string textOf(const unsigned char* buf, std::size_t from, std::size_t size)
{
    std::string text;
    for (std::size_t i = from; i < size && buf[i] != 0; ++i) {
        text += static_cast<char>(buf[i]);
    }
    return text;
}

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
    unsigned char buffer[revisionBytes] = {};
    if (const int result =
            fw_get_vendor_info_block(session, bay, revisionBlock, revisionBytes, buffer);
        result != 0) {
        TAVU_LOG("fw_get_vendor_info_block (0x%x )failed ", revisionBlock);
        return result;
    }
    revision = textOf(buffer, 0, sizeof buffer);
    return 0;
}

int fw_checkversion(bw_info_t* session, int bay, int block, int count, std::string& version)
{
    if (!bwTrayBayValid(bay)) {
        return 4;
    }
    std::string revision;
    if (const int result = fw_get_revision_info(session, bay, revision); result != 0) {
        return result;
    }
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
    if (block == fc2Block) {
        if (buffer[8] == 1) {
            TAVU_LOG("fw_get_vendor_info_block 0x%x returned error String: %s", block,
                     textOf(buffer.data(), 9, size).c_str());
            return resultBlockError;
        }
        if (buffer[8] == 2) {
            part = textOf(buffer.data(), 34, 43);
        }
    } else {
        part = textOf(buffer.data(), 1, size);
    }
    version = revision + " " + part;
    return 0;
}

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
    wipeString(hex);
    return parsed;
}

int bwParseCredentials(const char* hex, int bay, std::string& address, SecureBuffer& password)
{
    // Both fields must lie inside the text: a short block is no block.
    if (hex == nullptr || std::strlen(hex) < addressDigitsAt + addressDigits) {
        TAVU_LOG("Did not get good response from BW");
        return resultBadBlock;
    }
    unsigned char ip[4] = {};
    if (Hex2bin(hex + addressDigitsAt, ip, addressDigits) != 0) {
        TAVU_LOG("Hex2bin failed");
        return resultNoAccessInfo;
    }
    address = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) +
              "." + std::to_string(ip[3]);
    unsigned char secret[17] = {};
    if (Hex2bin(hex + passwordDigitsAt, secret, passwordDigits) != 0) {
        TAVU_LOG("Hex2bin failed");
        return resultBadBlock;
    }
    password.assign(reinterpret_cast<const char*>(secret));
    wipeBytes(secret, sizeof secret);
    if (password.empty()) {
        TAVU_LOG("Failed to read the password for bay %d", bay);
        return resultBadBlock;
    }
    return 0;
}
