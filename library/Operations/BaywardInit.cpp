#include "Operations/LibraryStartup.h"

#include "Enclosure/BaywardChecks.h"
#include "Enclosure/BaywardLock.h"
#include "Enclosure/DomainState.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/EnclosureLookup.h"
#include "ProcessServices.h"
#include "TavuLog.h"

#include <utility>
#include "TavuErrors.h"

namespace {

constexpr int resultBwLoginFailed = 68;
constexpr int resultBwVersionNeedsForce = 72;

void logFor(const EnclosureInfo_t& enclosure, const char* message)
{
    TAVU_LOG("[%s] %s", enclosure.serialNumber.c_str(), message);
}

} // namespace

int tavuInitBWInterface(const std::string& address, const std::string& user, int index,
                        TavuContext* context, const SecureBuffer& password)
{
    EnclosureInfo_t* enclosure = nullptr;
    if (getEnclosure(context, index, enclosure) != 0 || enclosure == nullptr) {
        TAVU_LOG("Invalid enclosure index %d", index);
        return TAVU_INVALID_PARAMETER;
    }
    enclosure->bwSession.reset(fw_bw_init(address, user, password));
    bw_info_t* session = enclosure->bwSession.get();
    if (session == nullptr) {
        TAVU_LOG("Unable to initialize Bayward interface");
        return TAVU_BW_INIT_FAILED;
    }
    if (fw_bw_userLogIn(session, session->user, session->password) != 0) {
        TAVU_LOG("Unable to login in to the Bayward");
        TAVU_LOG("Please confirm the BW IP address and user credentials");
        return resultBwLoginFailed;
    }
    context->bwSessionKey = session->sessionKey;
    return 0;
}

int tavuConnectBW(const std::string& address, const std::string& user, int index,
                  TavuContext* context, const SecureBuffer& password)
{
    EnclosureInfo_t* enclosure = nullptr;
    if (getEnclosure(context, index, enclosure) != 0 || enclosure == nullptr) {
        TAVU_LOG("Invalid enclosure index %d", index);
        return TAVU_INVALID_PARAMETER;
    }
    if (const int result = tavuInitBWInterface(address, user, index, context, password);
        result != 0) {
        logFor(*enclosure, "Unable to login in to the Bayward");
        logFor(*enclosure, "Please confirm the BW IP address and user credentials");
        return result;
    }
    if (const int result = identifyEnclosure(*enclosure); result != 0) {
        logFor(*enclosure, "Failed to identify the target module type");
        return result;
    }
    std::string version;
    if (const int result = fw_bw_get_BwInfo(enclosure->bwSession.get(), version); result != 0) {
        logFor(*enclosure, "Failed to get BW firmware version");
        return result;
    }
    logFor(*enclosure, ("BW Version: " + version).c_str());
    enclosure->bwSession->bwVersion = version;
    if (const int result = validateBwState(enclosure); result != 0) {
        logFor(*enclosure, "Failed to validate BW state");
        return result;
    }
    return 0;
}

int tavuInitEnclosure(BwSessionPtr session, EnclosureInfo_t* enclosure, int zvMode)
{
    TAVU_ASSERT(enclosure != nullptr);
    if (session) {
        enclosure->bwSession = std::move(session);
    }
    TAVU_ASSERT(enclosure->bwSession != nullptr);
    if (const int result = validateBwState(enclosure); result != 0) {
        logFor(*enclosure, "Failed to validate BW state");
        return result;
    }
    if (!checkEnclosurePartNumber(*enclosure)) {
        logFor(*enclosure, "Enclosure type not supported");
        return TAVU_ENCLOSURE_NOT_SUPPORTED;
    }
    if (fillEnclosureTrayInfo(*enclosure, zvMode == 1) != 0) {
        logFor(*enclosure, "Failed to get Enclosure Information");
        return TAVU_ENCLOSURE_INFO_FAILED;
    }
    return 0;
}

int tavuInitBW(TavuContext* context, const std::string& address, const std::string& user,
               const SecureBuffer& password)
{
    TAVU_ASSERT(context != nullptr);
    // While another run works on this Bayward, its temporary user (one
    // fixed name) carries that run's sessions: adding ours would first
    // remove it, and removing ours at the end would leave the run without
    // one. Nothing here may touch the Bayward then. The lock is held from
    // here until the clean-up has removed our user, on every path; it is
    // keyed by the address, not by how it was written, and covers the
    // Bayward's other addresses from before our user is added.
    if (mutexExists(address)) {
        return refuseUpdateAlreadyRunning();
    }
    if (const int result = takeBaywardLock(address); result != 0) {
        return result;
    }
    if (int result = tavuConnectBW(address, user, 0, context, password); result != 0) {
        if (result == resultBwLoginFailed) {
            TAVU_LOG("BW Login failed");
        } else if (result != TAVU_BW_NOT_PRIMARY) {
            result = TAVU_BW_INIT_FAILED;
        }
        TAVU_LOG("tavuInitBW failed");
        return result;
    }
    EnclosureInfo_t* enclosure = nullptr;
    if (getEnclosure(context, 0, enclosure) != 0 || enclosure == nullptr) {
        TAVU_LOG("Unable to find primary enclosure");
        return TAVU_INVALID_PARAMETER;
    }
    bw_info_t* session = enclosure->bwSession.get();
    if (const int result = validateBwVersion(session);
        result != 0 && result != resultBwVersionNeedsForce) {
        TAVU_LOG("Failed to validate BW Version");
        return result;
    }
    // The Bayward answers under other addresses as well: a run given one of
    // those must not replace our user either.
    if (const int result = lockReportedBaywardAddresses(session); result != 0) {
        return result;
    }
    // The operator's credentials are kept before the temporary user exists:
    // clean-up needs them to remove that user whatever fails from here on.
    context->bwUser = user;
    context->bwPassword.assign(password.c_str());
    if (const int result = addZvmUser(session); result != 0) {
        TAVU_LOG("Failed to add ZVM User");
        return result;
    }
    if (const int result = reloginBw(session); result != 0) {
        TAVU_LOG("Failed to login with ZVM User");
        return result;
    }
    if (const int result = tavuInitEnclosure(nullptr, enclosure, enclosure->zvMode);
        result != 0 && result != TAVU_INVALID_PARAMETER) {
        logFor(*enclosure, "Failed to initialize the Enclosure");
        return result;
    }
    if (checkDomainConfiguration(*enclosure) != 0) {
        logFor(*enclosure, "Primary BW is not in this enclosure.");
        TAVU_LOG("Please provide the IP Address of BW in the Primary Enclosure");
        return TAVU_NOT_PRIMARY_IN_DOMAIN;
    }
    context->bwAddress = address;
    enclosure->primary = true;
    context->bwInitialised = true;
    if (enclosure->zvMode == 1) {
        TAVU_LOG("BW ZV Mode is set");
        context->inZvDomain = true;
    }
    return 0;
}
