// The readers of a vendor block's hex text and of the bytes it decodes to:
// everything here reads only within the text or block it is given.
#include "BwBlockText.h"

#include "BwWrap.h"
#include "TavuLog.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int badBlockText = 78;
constexpr int badAccessDigits = 79;
constexpr int blockReportsError = 82;

// Text positions in the credential block's hex: bytes 1-16 and 29-32.
constexpr std::size_t passwordDigitsAt = 2;
constexpr int passwordDigits = 32;
constexpr std::size_t addressDigitsAt = 58;
constexpr int addressDigits = 8;

// The second generation's version block: a status byte, then either an
// error text or, at its place, the version.
constexpr std::size_t versionStatusAt = 8;
constexpr unsigned char versionStatusError = 1;
constexpr unsigned char versionStatusPresent = 2;
constexpr std::size_t versionErrorAt = 9;
constexpr std::size_t versionTextAt = 34;
constexpr std::size_t versionTextEnd = 43;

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

int bwDecodeBlock(const char* hex, int count, unsigned char* out)
{
    // A block the caller cannot use must not pass for one: the buffer would
    // keep the previous block's bytes.
    if (hex == nullptr || hexDecode(out, hex, count) < 0) {
        return badBlockText;
    }
    return 0;
}

int bwDecodeBlockHolding(const char* hex, int count, int needed, unsigned char* out)
{
    // A reply may be shorter than the block (its missing bytes read as zero),
    // but not so short that a byte the caller reads, a status or an id, is
    // missing: it would read as zero and could pass for "done". An odd text
    // would shift every byte.
    if (hex == nullptr || needed < 0 || needed > count) {
        return badBlockText;
    }
    const std::size_t digits = std::strlen(hex);
    if (digits % 2 != 0 || digits < static_cast<std::size_t>(needed) * 2) {
        return badBlockText;
    }
    return bwDecodeBlock(hex, count, out);
}

int bwParseCredentials(const char* hex, int bay, std::string& address, SecureBuffer& password)
{
    // Both fields must lie inside the text: a short block is no block.
    if (hex == nullptr || std::strlen(hex) < addressDigitsAt + addressDigits) {
        TAVU_LOG("Did not get good response from BW");
        return badBlockText;
    }
    unsigned char ip[4] = {};
    if (Hex2bin(hex + addressDigitsAt, ip, addressDigits) != 0) {
        TAVU_LOG("Hex2bin failed");
        return badAccessDigits;
    }
    address = std::to_string(ip[0]) + "." + std::to_string(ip[1]) + "." + std::to_string(ip[2]) +
              "." + std::to_string(ip[3]);
    unsigned char secret[17] = {};
    if (Hex2bin(hex + passwordDigitsAt, secret, passwordDigits) != 0) {
        TAVU_LOG("Hex2bin failed");
        return badBlockText;
    }
    password.assign(reinterpret_cast<const char*>(secret));
    wipeBytes(secret, sizeof secret);
    if (password.empty()) {
        TAVU_LOG("Failed to read the password for bay %d", bay);
        return badBlockText;
    }
    return 0;
}

std::string bwBlockText(const unsigned char* block, std::size_t from, std::size_t size)
{
    std::string text;
    for (std::size_t i = from; i < size && block[i] != 0; ++i) {
        text += static_cast<char>(block[i]);
    }
    return text;
}

int bwVersionPart(const unsigned char* block, std::size_t size, bool secondGeneration,
                  std::string& part)
{
    if (!secondGeneration) {
        part = bwBlockText(block, 1, size);
        return 0;
    }
    part.clear();
    if (size <= versionStatusAt) {
        return 0;
    }
    if (block[versionStatusAt] == versionStatusError) {
        part = bwBlockText(block, versionErrorAt, size);
        return blockReportsError;
    }
    if (block[versionStatusAt] == versionStatusPresent) {
        part = bwBlockText(block, versionTextAt, std::min(size, versionTextEnd));
    }
    return 0;
}
