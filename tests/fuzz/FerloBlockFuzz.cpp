// The readers of the vendor blocks that carry the Fibre Channel modules'
// answers: the hex text a Bayward returns for a block, decoded with the bytes
// its reader uses present (blocks with an id, a status or fields) or from its
// start, and what is then read from the
// bytes: the login information, the services block, the version part and the
// Ethernet module's credential block. The first input byte picks the block,
// the rest is the hex text. Besides the sanitizers: a refused text leaves the
// block untouched, an accepted one is exactly its digits, and every field read
// from a block fits its place in it.
#include "BwWrap/BwBlockText.h"
#include "Update/FcChannel.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr unsigned char untouched = 0xA5;

int digit(char c)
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

// What a decoded block must hold: the text's digits, right-aligned in the
// first (digits + 1) / 2 bytes, the rest as it was.
void checkDecoded(const std::string& hex, const unsigned char* block, std::size_t size)
{
    const std::size_t bytes = (hex.size() + 1) / 2;
    if (bytes > size) {
        std::abort();
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        int value = 0;
        if (i == 0 && hex.size() % 2 == 1) {
            value = digit(hex[at++]);
        } else {
            value = digit(hex[at]) * 16 + digit(hex[at + 1]);
            at += 2;
        }
        if (value < 0 || block[i] != static_cast<unsigned char>(value)) {
            std::abort();
        }
    }
    for (std::size_t i = bytes; i < size; ++i) {
        if (block[i] != untouched) {
            std::abort();
        }
    }
}

// Decodes `hex` into a block of `Size` bytes, holding at least `needed`
// bytes, or from its start when `needed` is -1; false when the text is
// refused (the block must then be untouched).
template <std::size_t Size>
bool decode(const std::string& hex, int needed, std::array<unsigned char, Size>& block)
{
    block.fill(untouched);
    const int count = static_cast<int>(Size);
    const int result = needed >= 0
                           ? bwDecodeBlockHolding(hex.c_str(), count, needed, block.data())
                           : bwDecodeBlock(hex.c_str(), count, block.data());
    if (result != 0) {
        if (result != 78 || std::any_of(block.begin(), block.end(),
                                        [](unsigned char b) { return b != untouched; })) {
            std::abort();
        }
        return false;
    }
    if (needed >= 0 &&
        (hex.size() % 2 != 0 || hex.size() < 2 * static_cast<std::size_t>(needed))) {
        std::abort();
    }
    checkDecoded(hex, block.data(), Size);
    return true;
}

// A field read from a block: no zero byte in it and no longer than its place.
void checkField(std::string_view field, std::size_t place)
{
    if (field.size() > place || field.find('\0') != std::string_view::npos) {
        std::abort();
    }
}

void loginInformation(const std::string& hex)
{
    FcLongBytes block{};
    if (!decode(hex, fcLoginInfoBytesUsed, block)) {
        return;
    }
    FcLoginInfo info;
    fcParseLoginInfo(block, info);
    checkField(info.user, 8);
    checkField(std::string_view(info.password.c_str(), info.password.length()), 16);
    checkField(info.imageDirectory, 16);
}

void services(const std::string& hex)
{
    FcServicesBytes block{};
    const bool readOk = decode(hex, fcServicesBytes, block);
    for (const bool enable : {true, false}) {
        const FcServicesBytes after = fcServicesAfter(block, readOk, enable);
        if (((after[0] & fcServiceAccess) != 0) != enable) {
            std::abort();
        }
        // A block that was read changes in its access flag only.
        if (readOk && (after[0] & ~fcServiceAccess) != (block[0] & ~fcServiceAccess)) {
            std::abort();
        }
        if (readOk && !std::equal(after.begin() + 1, after.end(), block.begin() + 1)) {
            std::abort();
        }
    }
}

template <std::size_t Size> void version(const std::string& hex, bool secondGeneration)
{
    std::array<unsigned char, Size> block{};
    if (!decode(hex, -1, block)) {
        return;
    }
    std::string part;
    const int result = bwVersionPart(block.data(), block.size(), secondGeneration, part);
    if (result != 0 && result != 82) {
        std::abort();
    }
    checkField(part, Size);
}

void credentials(const std::string& hex)
{
    std::string address = "unset";
    SecureBuffer password;
    const int result = bwParseCredentials(hex.c_str(), 1, address, password);
    if (result != 0) {
        if (result != 78 && result != 79) {
            std::abort();
        }
        return;
    }
    checkField(std::string_view(password.c_str(), password.length()), 16);
    if (password.empty() || address.size() < 7 || address.size() > 15 ||
        std::count(address.begin(), address.end(), '.') != 3) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The text as the client holds it: up to its first zero byte.
    const std::string hex(reinterpret_cast<const char*>(data + 1),
                          strnlen(reinterpret_cast<const char*>(data + 1), size - 1));
    switch (data[0] % 7) {
    case 0: { // first generation's command response
        FcCommandBytes block{};
        (void)decode(hex, fcResponseBytesUsed, block);
        break;
    }
    case 1: { // second generation's command response
        FcLongBytes block{};
        (void)decode(hex, fc2ResponseBytesUsed, block);
        break;
    }
    case 2:
        loginInformation(hex);
        break;
    case 3:
        services(hex);
        break;
    case 4:
        version<16>(hex, false);
        break;
    case 5:
        version<45>(hex, true);
        break;
    default:
        credentials(hex);
        break;
    }
    return 0;
}
