// The byte layouts of the channel's blocks, kept apart from the transport so
// that what goes on the wire can be checked byte for byte.
#include "FcChannel.h"
#include "StringUtil.h"
#include "TavuLog.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include "TavuErrors.h"

namespace {

constexpr int lastCommandId = 255;
constexpr int locationBadAddress = 114;

// Location layouts: address 0-3, path from 4; with port the path field ends
// before byte 42 and the port sits big-endian in 43-44.
constexpr std::size_t pathAt = 4;
constexpr std::size_t portHighAt = 43;
constexpr std::size_t portLowAt = 44;

// Account layout: user 0-11, password 12-44.
constexpr std::size_t passwordAt = 12;

// Login information: user 0-7, password 12-27, image directory 28-43.
constexpr std::size_t loginUserBytes = 8;
constexpr std::size_t loginPasswordAt = 12;
constexpr std::size_t loginPasswordBytes = 16;
constexpr std::size_t loginDirectoryAt = 28;
constexpr std::size_t loginDirectoryBytes = 16;

// Logs a text that does not fit its field. The source is named only when it
// is no secret.
void logTooLong(const char* field, const std::string* source, std::size_t fieldBytes)
{
    TAVU_LOG("Buffer overflow caught!!!!");
    if (source != nullptr) {
        TAVU_LOG("Source = '%s'", source->c_str());
    }
    TAVU_LOG("Destination size = %d", static_cast<int>(fieldBytes));
    TAVU_LOG("The %s does not fit its field of the Ferlo block", field);
}

// The text of block[from, from + size) up to its first zero; never past it.
std::string fieldText(const FcLongBytes& block, std::size_t from, std::size_t size)
{
    return copyCString(std::string_view(reinterpret_cast<const char*>(block.data() + from), size));
}

} // namespace

int fcNextCommandId(int previous)
{
    return previous >= lastCommandId || previous < 0 ? 1 : previous + 1;
}

FcCommandBytes fcCommandBlockBytes(int id, int code)
{
    FcCommandBytes block{};
    block[0] = static_cast<std::uint8_t>(id & 0xFF);
    block[1] = 1; // config_id
    block[3] = static_cast<std::uint8_t>(code & 0xFF);
    return block;
}

Fc2CommandBytes fc2CommandBlockBytes(int id, int code)
{
    Fc2CommandBytes block{};
    block[0] = static_cast<std::uint8_t>((id >> 8) & 0xFF);
    block[1] = static_cast<std::uint8_t>(id & 0xFF);
    block[5] = 1; // config_id
    block[6] = static_cast<std::uint8_t>((code >> 8) & 0xFF);
    block[7] = static_cast<std::uint8_t>(code & 0xFF);
    return block;
}

int fcFtpInfoBytes(const std::string& serverAddress, const std::string& imagePath, bool withPort,
                   int port, FcLongBytes& out)
{
    const std::size_t limit = withPort ? fcPathMaxWithPort : fcPathMaxWithoutPort;
    if (imagePath.size() > limit || imagePath.find('\0') != std::string::npos) {
        logTooLong("image path", &imagePath, limit + 1);
        return TAVU_INVALID_PARAMETER;
    }
    FcLongBytes block{};
    in_addr address{};
    if (serverAddress.find('\0') != std::string::npos ||
        ::inet_pton(AF_INET, serverAddress.c_str(), &address) != 1) {
        TAVU_LOG("Invalid FTP server IP address");
        return locationBadAddress;
    }
    std::memcpy(block.data(), &address.s_addr, 4);
    std::memcpy(block.data() + pathAt, imagePath.data(), imagePath.size());
    if (withPort) {
        block[portHighAt] = static_cast<std::uint8_t>((port >> 8) & 0xFF);
        block[portLowAt] = static_cast<std::uint8_t>(port & 0xFF);
    }
    out = block;
    return 0;
}

int fcFtpCredentialBytes(const std::string& user, const SecureBuffer& password, FcLongBytes& out)
{
    if (user.size() > fcUserMax || user.find('\0') != std::string::npos) {
        logTooLong("FTP user name", &user, fcUserMax + 1);
        return TAVU_INVALID_PARAMETER;
    }
    if (password.length() > fcPasswordMax) {
        logTooLong("FTP password", nullptr, fcPasswordMax + 1);
        return TAVU_INVALID_PARAMETER;
    }
    out.fill(0);
    std::memcpy(out.data(), user.data(), user.size());
    if (!password.empty()) {
        std::memcpy(out.data() + passwordAt, password.data(), password.length());
    }
    return 0;
}

FcServicesBytes fcServicesAfter(const FcServicesBytes& read, bool readOk, bool enable)
{
    if (!readOk) {
        FcServicesBytes fresh{};
        fresh[0] = enable ? (fcServicesRebuilt | fcServiceAccess) : fcServicesRebuilt;
        return fresh;
    }
    FcServicesBytes block = read;
    if (enable) {
        block[0] = static_cast<std::uint8_t>(block[0] | fcServiceAccess);
    } else {
        block[0] = static_cast<std::uint8_t>(block[0] & ~fcServiceAccess);
    }
    return block;
}

void fcParseLoginInfo(const FcLongBytes& block, FcLoginInfo& out)
{
    out.user = fieldText(block, 0, loginUserBytes);
    std::string secret = fieldText(block, loginPasswordAt, loginPasswordBytes);
    out.password.assign(secret.c_str());
    // The copy held the module's password: overwrite it before release.
    std::fill(secret.begin(), secret.end(), '\0');
    out.imageDirectory = fieldText(block, loginDirectoryAt, loginDirectoryBytes);
}
