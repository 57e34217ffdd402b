// Transfer settings: where a module fetches its image and with which
// account, and what account and directory it offers for a copy.
#include "AddressUtil.h"
#include "BwWrap.h"
#include "Enclosure/BayPosition.h"
#include "FcChannel.h"
#include "FcChannelIo.h"
#include "Platform/Clock.h"
#include "TavuLog.h"

namespace {

constexpr int resultBadServerAddress = 114;
// Five attempts with 2000 ms after each failed one add up to 10 seconds of pauses at most.
constexpr int loginReadAttempts = 5;
constexpr std::uint32_t loginReadPauseMs = 2000;
constexpr int defaultFtpPort = 21;

// Builds the whole block in memory first, so a text or address that cannot be converted returns
// its code with nothing written to the module.
int writeLocation(bw_info_t* session, int bay, const std::string& serverAddress,
                  const std::string& imagePath, bool withPort, int port)
{
    FcLongBytes block{};
    if (const int result = fcFtpInfoBytes(serverAddress, imagePath, withPort, port, block);
        result != 0) {
        return result;
    }
    return fcWriteBlock(session, bay, fcFtpInfoBlock, block.data(), fcLongBlockBytes,
                        "fw_set_vendor_info_block failed,block");
}

// Works on the caller's buffer by reference and clears it on each return path, a refused bay
// number included.
int writeCredentials(bw_info_t* session, int bay, const std::string& user, SecureBuffer& password)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        password.clear();
        return fcResultBadParameter;
    }
    FcLongBytes block{};
    int result = fcFtpCredentialBytes(user, password, block);
    // The password now exists in the block only, so the buffer is cleared before the write to the
    // module and not after it.
    password.clear();
    // A conversion that failed may have left the block half filled, so it is not written.
    if (result == 0) {
        result = fcWriteBlock(session, bay, fcFtpCredentialsBlock, block.data(), fcLongBlockBytes,
                              "fw_set_vendor_info_block failed, block");
    }
    // The block carries the password in its bytes and is zeroed whether or not it was written.
    block.fill(0);
    return result;
}

} // namespace

// The location carries a port only when the port was generated; otherwise the block builder is
// told to leave it out and the given number has no effect.
int set_firmwareLocation(bw_info_t* session, int bay, const std::string& serverAddress,
                         const std::string& imagePath, int port, bool generatedPort)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    if (generatedPort) {
        TAVU_LOG("Setting new ftp information for FC module on bay %d", bay);
    }
    return writeLocation(session, bay, serverAddress, imagePath, generatedPort, port);
}

int fc_set_firmwareLocation(bw_info_t* session, int bay, const std::string& serverAddress,
                            const std::string& imagePath, int port, bool generatedPort)
{
    TAVU_ASSERT(session != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    TAVU_LOG("Setting new FTP information for FC module in bay %d", bay);
    // The port is written in both cases. With port 2121, a generated port gives 2121 and a port
    // that was not generated gives 21.
    return writeLocation(session, bay, serverAddress, imagePath, true,
                         generatedPort ? port : defaultFtpPort);
}

// The password comes by value, so the clearing in writeCredentials acts on this routine's own
// object.
int set_ftpCredentials(bw_info_t* session, int bay, const std::string& user,
                       SecureBuffer password)
{
    return writeCredentials(session, bay, user, password);
}

int fc_set_ftpCredentials(bw_info_t* session, int bay, const std::string& user,
                          SecureBuffer password)
{
    return writeCredentials(session, bay, user, password);
}

// The command has to run first, because it makes the module put its login data into the answer
// block read afterwards. Only the directory is handed out, and the caller's string is untouched on
// a failure.
int fc_get_image_directory(bw_info_t* session, int bay, std::string* directory)
{
    TAVU_ASSERT(session != nullptr && directory != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    if (const int result = fc_runCommand(session, bay, FC_GET_LOGIN_CREDENTIALS); result != 0) {
        TAVU_LOG("Failed to get login credentials");
        return result;
    }
    FcLongBytes block{};
    if (const int result =
            fcReadBlock(session, bay, fcAnswerBlock, fcLongBlockBytes, fcLoginInfoBytesUsed,
                        block.data());
        result != 0) {
        TAVU_LOG("Failed to read the Ferlo block");
        return result;
    }
    FcLoginInfo info;
    fcParseLoginInfo(block, info);
    *directory = info.imageDirectory;
    return 0;
}

// Unlike the first generation's routine, this one hands out the account as well and retries the
// read. The three outputs are set only at the end, so a failure leaves them as they were.
int fc2_get_scp_credentials(bw_info_t* session, int bay, std::string* user,
                            SecureBuffer* password, std::string* directory)
{
    TAVU_ASSERT(session != nullptr && user != nullptr && password != nullptr &&
                directory != nullptr);
    if (!checkBayNumber(bay)) {
        return fcResultBadParameter;
    }
    if (const int result = fc2_runCommand(session, bay, FC_GET_LOGIN_CREDENTIALS); result != 0) {
        TAVU_LOG("Failed to get login credentials");
        return result;
    }
    FcLongBytes block{};
    int result = 0;
    // Only the read is repeated, not the command: the module has already accepted it and may need
    // time to fill the block. The first good read ends the loop, and after five failures the last
    // code is returned.
    for (int attempt = 0; attempt < loginReadAttempts; ++attempt) {
        result = fcReadBlock(session, bay, fcFtpInfoBlock, fcLongBlockBytes,
                             fcLoginInfoBytesUsed, block.data());
        if (result == 0) {
            break;
        }
        TAVU_LOG("Failed to read Scp credentials");
        tavu::platform::sleepMs(loginReadPauseMs);
    }
    if (result != 0) {
        TAVU_LOG("Failed to read the Ferlo block");
        return result;
    }
    FcLoginInfo info;
    fcParseLoginInfo(block, info);
    // The parsed record holds its own copy by now, so the raw bytes with the password are wiped
    // before the outputs are set.
    block.fill(0);
    *user = info.user;
    *password = std::move(info.password);
    *directory = info.imageDirectory;
    return 0;
}

// Picks the server address in a fixed order: the configured one, then one the record already
// holds, then this host's own address from the lookup. User, password and image path are filled in
// whatever the outcome.
int get_ftp_server_ip(TransferCredentials& record, const std::string& user,
                      const std::string& configuredAddress, const std::string& imagePath,
                      const std::string& target, const SecureBuffer& password,
                      const LocalAddressLookup& lookup)
{
    record.user = user;
    // An empty configured address must not overwrite an address the caller has already put into
    // the record.
    if (!configuredAddress.empty()) {
        record.serverAddress = configuredAddress;
    }
    record.password.assign(password.c_str());
    record.imagePath = imagePath;
    // An address known by now is taken as it stands; the IPv4 check below applies only to a
    // looked-up one.
    if (!record.serverAddress.empty()) {
        return 0;
    }
    // A missing lookup counts as one that found nothing, so both end in 114.
    const std::string local = lookup ? lookup(target) : std::string();
    if (local.empty()) {
        TAVU_LOG("getlocalip failed");
        return resultBadServerAddress;
    }
    if (!isValidIpv4(local)) {
        TAVU_LOG("Invalid FTP server IP address");
        return resultBadServerAddress;
    }
    // Stored only after the check, so after a 114 the record's server address is still empty.
    record.serverAddress = local;
    return 0;
}
