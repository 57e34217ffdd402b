/*
 * Checks a Bayward session's firmware and role, then prepares and switches to the temporary user.
 * The session record links the steps: addZvmUser replaces loginUser and loginPassword, and
 * reloginBw logs in with whatever these hold. So addZvmUser has to succeed before reloginBw can
 * move the session to the new user.
 */
#include "Enclosure/BaywardChecks.h"

#include "GetPassword.h"
#include "StringUtil.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <mutex>
#include "TavuErrors.h"

namespace {

constexpr int resultUnknown = 2;
constexpr int resultVersionNotSupported = 71;
constexpr int resultVersionNeedsForce = 72;
constexpr int bwRoleActive = 4;
// The Bayward's lastError when it refused to touch a user we did not create.
constexpr int bwErrorUserNotOurs = 101;

// The two limits are independent: firmware 2.1 gets the 40-character password but still the older
// user name.
constexpr double longPasswordFirmware = 2.0;
constexpr double newUserNameFirmware = 2.2;
constexpr unsigned longPasswordLength = 40;
constexpr unsigned shortPasswordLength = 8;

int failUserSetUp(int result)
{
    TAVU_LOG("Initialization process failed. Firmware update cannot continue.");
    return result;
}

bool loggedIn(const bw_info_t& session)
{
    // Guards the read of loggedInUser only; the lock is released on return, before reloginBw sends
    // its logout.
    const std::lock_guard<tavu::platform::CriticalSection> hold(bwSoapLock);
    // The client's logout forgets the user but keeps the old key.
    return !session.loggedInUser.empty();
}

} // namespace

int validateBwVersion(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    const int kind = session->endpointKind.load();
    if (kind == BW_ENDPOINT_HELMSOR) {
        return 0;
    }
    if (kind != BW_ENDPOINT_BAYWARD) {
        return resultUnknown;
    }
    // Versions are compared as decimal numbers: "1.19" gives 71, "1.25" gives 72, and "1.30"
    // passes.
    const double version = toDouble(session->bwVersion);
    if (version < toDouble(bwMinimumVersion)) {
        TAVU_LOG("BW firmware version %s is not supported", session->bwVersion.c_str());
        return resultVersionNotSupported;
    }
    if (version < toDouble(bwSupportedVersion)) {
        TAVU_LOG("WARNING: Specified BW version %s", session->bwVersion.c_str());
        TAVU_LOG("WARNING: Minimum supported BW version %s", bwSupportedVersion);
        return resultVersionNeedsForce;
    }
    return 0;
}

int validateBwState(EnclosureInfo_t* enclosure)
{
    TAVU_ASSERT(enclosure != nullptr && enclosure->bwSession != nullptr);
    bw_info_t* session = enclosure->bwSession.get();
    int role = 0;
    if (const int result = fw_bw_get_BwRole(session, role); result != 0) {
        TAVU_LOG("Unable to communicate with Bayward");
        TAVU_LOG("Please confirm validity of the BW IP address and user credentials");
        return result;
    }
    if (role != bwRoleActive) {
        TAVU_LOG("Specified Bayward is not primary");
        return TAVU_BW_NOT_PRIMARY;
    }
    int isZvmMode = 0;
    if (const int result = fw_bw_get_ZvmMode(session, isZvmMode); result != 0) {
        TAVU_LOG("Unable to get enclosure ZV mode information");
        return result;
    }
    // Stored only after both queries succeed and the role is active, so any earlier return leaves
    // the previous mode in place.
    enclosure->zvMode = isZvmMode;
    return 0;
}

const char* temporaryBwUserName(const std::string& bwVersion)
{
    return toDouble(bwVersion) >= newUserNameFirmware ? "zvmuser-tavu" : "zvmuser";
}

unsigned temporaryBwPasswordLength(const std::string& bwVersion)
{
    return toDouble(bwVersion) >= longPasswordFirmware ? longPasswordLength : shortPasswordLength;
}

int addZvmUser(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    SecureBuffer password;
    if (generatePassword(temporaryBwPasswordLength(session->bwVersion), password) != 0) {
        TAVU_LOG("Unable to add user");
        return failUserSetUp(TAVU_FAILED);
    }
    // The credentials go into the session before the user exists on the Bayward, and they stay
    // there if a later step fails. The local buffer has been moved from, so the calls below must
    // use session->loginPassword.
    session->loginPassword = std::move(password);
    session->loginUser = temporaryBwUserName(session->bwVersion);
    const std::string& user = session->loginUser;
    session->lastError = -1; // so a refusal seen below is this call's
    if (const int result = fw_bw_createUser(session, user, session->loginPassword); result != 0) {
        if (session->lastError.load() == bwErrorUserNotOurs) {
            TAVU_LOG("BW_ERROR_ZVMUSER_NOT_CREATED_BY_KESTRUM");
        }
        TAVU_LOG("Unable to add user");
        return failUserSetUp(result);
    }
    // Rights and bay access can only be given to an existing user, hence the order. A failure in
    // either step returns with the user already created; this function does not remove it.
    if (const int result = fw_bw_setUserBayAcl(session, user, BW_ACL_ADMINISTRATOR); result != 0) {
        TAVU_LOG("Could not grant proper priviledges to user");
        return failUserSetUp(result);
    }
    if (const int result = fw_bw_addUserBayAccess(session, user); result != 0) {
        TAVU_LOG("Could not grant bay access to user");
        return failUserSetUp(result);
    }
    return 0;
}

int reloginBw(bw_info_t* session)
{
    TAVU_ASSERT(session != nullptr);
    // A session without a user skips the logout and goes straight to the login. A failed logout
    // ends the call, so the new login is not attempted on top of the old one.
    if (loggedIn(*session)) {
        if (const int result = fw_bw_userLogOut(session); result != 0) {
            TAVU_LOG("Could not logout of BW");
            return result;
        }
    }
    if (const int result = fw_bw_userLogIn(session, session->loginUser, session->loginPassword);
        result != 0) {
        TAVU_LOG("Could not login to BW");
        return result;
    }
    return 0;
}
