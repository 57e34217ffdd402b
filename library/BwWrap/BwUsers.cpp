// The program's temporary Bayward user: existence, creation, marking, bay
// access and the guarded removal.
#include "BwCall.h"
#include "StringUtil.h"
#include "TavuInit.h"
#include "TavuLog.h"

namespace {

// Manages the temporary account through which the program works on the device. Each request is a
// small operation handed to bwCall, which supplies the context and endpoint. An account is created
// in two steps, adding it and then writing createdUserMarker as its full name, and the removal
// reads that name back to leave other people's accounts alone. Cleanup first logs in as another
// user and then removes the temporary one, whose name it takes from the session.
constexpr int resultNoMemory = 31;
constexpr int resultAddUser = 207;
constexpr int resultRemoveUser = 208;
constexpr int resultUserName = 209;
constexpr int lastErrorNotOurs = 101;
constexpr int bladeBayCount = 16;
constexpr int trayBayCount = 8;

// The gSOAP stubs take char* even for input. The pointer borrows the string's own buffer, so the
// string must live, unchanged, until the call returns.
char* text(const std::string& value)
{
    return const_cast<char*>(value.c_str());
}

} // namespace

// `exists` is written only if the call succeeds. Callers must therefore check the result too
// before relying on it.
int fw_bw_userExists(bw_info_t* session, const std::string& user, bool& exists)
{
    return bwCall(session, [&user, &exists](struct soap* context, const char* endpoint) {
        xsd__boolean flag = false_;
        const int result = soap_call_qvbw__userExists(context, endpoint, "", text(user), &flag);
        if (result == SOAP_OK) {
            exists = flag == true_;
        }
        return result;
    });
}

int fw_bw_addUser(bw_info_t* session, const std::string& user, const SecureBuffer& password)
{
    return bwCall(session, [&user, &password](struct soap* context, const char* endpoint) {
        _qvbw__addUserResponse answer{};
        return soap_call_qvbw__addUser(context, endpoint, "", text(user),
                                       const_cast<char*>(password.c_str()), &answer);
    });
}

int fw_bw_setUserFullName(bw_info_t* session, const std::string& user, const std::string& fullName)
{
    return bwCall(session, [&user, &fullName](struct soap* context, const char* endpoint) {
        _qvbw__setUserFullnameResponse answer{};
        return soap_call_qvbw__setUserFullname(context, endpoint, "", text(user), text(fullName),
                                               &answer);
    });
}

// `acl` is cast to the generated enum without a range check, so the caller has to pass one of its
// values.
int fw_bw_setUserBayAcl(bw_info_t* session, const std::string& user, int acl)
{
    return bwCall(session, [&user, acl](struct soap* context, const char* endpoint) {
        _qvbw__setUserBayAclResponse answer{};
        return soap_call_qvbw__setUserBayAcl(context, endpoint, "", text(user),
                                             static_cast<qvbw__userAcl>(acl), &answer);
    });
}

// Every blade bay 1..16 and tray bay 1..8, whatever the enclosure holds: the
// temporary user must reach any module it may have to update. The arrays
// live in `context`.
static int fillBayAccess(struct soap* context, _qvbw__enclosureBaysSelection& selection)
{
    // Sets the defaults first; done later, this would wipe the counts and pointers stored below.
    soap_default__qvbw__enclosureBaysSelection(context, &selection);
    auto* blades = static_cast<_qvbw__bayAccess*>(
        soap_malloc(context, sizeof(_qvbw__bayAccess) * bladeBayCount));
    auto* trays = static_cast<_qvbw__bayAccess*>(
        soap_malloc(context, sizeof(_qvbw__bayAccess) * trayBayCount));
    // Nothing is freed here: an array that was allocated belongs to the context and goes when its
    // memory is released.
    if (blades == nullptr || trays == nullptr) {
        return resultNoMemory;
    }
    for (int i = 0; i < bladeBayCount; ++i) {
        // The bay number is stored as a plain numeric value, not as a digit character: i = 0 gives
        // 1 and i = 15 gives 16.
        blades[i].bayNumber = static_cast<char>(i + 1);
        blades[i].access = true_;
    }
    for (int i = 0; i < trayBayCount; ++i) {
        trays[i].bayNumber = static_cast<char>(i + 1);
        trays[i].access = true_;
    }
    selection.bwAccess = true_;
    // The count tells gSOAP how many elements to send from the array, so it must match the
    // allocated length.
    selection.bladeBays.__sizeBlade = bladeBayCount;
    selection.bladeBays.blade = blades;
    selection.interconnectTrayBays.__sizeInterconnectTray = trayBayCount;
    selection.interconnectTrayBays.interconnectTray = trays;
    return 0;
}

// Grants the user access to the bays filled in above. Running out of memory while filling them is
// reported as 31, separately from a failed call.
int fw_bw_addUserBayAccess(bw_info_t* session, const std::string& user)
{
    bool unfilled = false;
    const int result =
        bwCall(session, [&user, &unfilled](struct soap* context, const char* endpoint) {
            _qvbw__enclosureBaysSelection selection{};
            // Set anew each time the operation runs, so the flag describes the latest attempt.
            unfilled = fillBayAccess(context, selection) != 0;
            if (unfilled) {
                // bwCall must see a failed operation, so gSOAP's own out-of-memory code is
                // returned; the flag then lets the code below replace bwCall's result.
                return static_cast<int>(SOAP_EOM);
            }
            _qvbw__addUserBayAccessResponse answer{};
            return soap_call_qvbw__addUserBayAccess(context, endpoint, "", text(user), selection,
                                                    &answer);
        });
    if (unfilled) {
        TAVU_LOG("fill data failed for Enclosure bay");
        return resultNoMemory;
    }
    return result;
}

// `fullName` keeps its former value if the call fails.
int fw_bw_getUserFullName(bw_info_t* session, const std::string& user, std::string& fullName)
{
    return bwCall(session, [&user, &fullName](struct soap* context, const char* endpoint) {
        _qvbw__getUserInfoResponse answer{};
        const int result = soap_call_qvbw__getUserInfo(context, endpoint, "", text(user), &answer);
        if (result == SOAP_OK) {
            fullName = bwText(answer.userInfo.fullname);
        }
        return result;
    });
}

// The removal behind fw_bw_removeUser; `refused` tells that the user is not
// the program's and was left alone.
static int removeOwnUser(bw_info_t* session, const std::string& user, bool& refused)
{
    TAVU_ASSERT(session != nullptr);
    refused = false;
    bool exists = true;
    // Only a definite "no" ends here with success. If the query itself fails, the code goes on to
    // read the full name, and an error there is returned.
    if (fw_bw_userExists(session, user, exists) == 0 && !exists) {
        TAVU_LOG("user does not exist!!");
        return 0;
    }
    std::string fullName;
    if (const int result = fw_bw_getUserFullName(session, user, fullName); result != 0) {
        TAVU_LOG("fw_bw_getUserFullName failed");
        return result;
    }
    // The marker is compared without regard to case, and an empty name passes as well.
    // fw_bw_createUser adds the account before marking it, so one whose marking failed can still
    // be removed.
    if (!fullName.empty() && !equalsIgnoreCase(fullName, createdUserMarker)) {
        // A refusal returns 0, as a removal does, so `refused` and lastError 101 are what tell the
        // two apart.
        session->lastError = lastErrorNotOurs;
        refused = true;
        TAVU_LOG("BW_ERROR_ZVMUSER_NOT_CREATED_BY_KESTRUM");
        return 0;
    }
    const int result = bwCall(session, [&user](struct soap* context, const char* endpoint) {
        _qvbw__removeUserResponse answer{};
        return soap_call_qvbw__removeUser(context, endpoint, "", text(user), &answer);
    });
    if (result == 0) {
        TAVU_LOG("User successfully deleted");
    }
    return result;
}

// A result of 0 covers three outcomes: removed, not there, or left alone because it belongs to
// someone else. The last shows only in session->lastError.
int fw_bw_removeUser(bw_info_t* session, const std::string& user)
{
    bool refused = false;
    return removeOwnUser(session, user, refused);
}

// Replaces an account left by an earlier run instead of reusing it, so the new password applies.
// Returns 208 if the old account can't be removed, 207 if the name belongs to someone else or
// adding fails, and 209 if marking fails.
int fw_bw_createUser(bw_info_t* session, const std::string& user, const SecureBuffer& password)
{
    TAVU_ASSERT(session != nullptr);
    bool exists = false;
    if (fw_bw_userExists(session, user, exists) == 0 && exists) {
        TAVU_LOG("User already exists");
        bool refused = false;
        if (removeOwnUser(session, user, refused) != 0) {
            TAVU_LOG("Failed to delete the user");
            return resultRemoveUser;
        }
        if (refused) {
            // Someone else's user of that name: never take it over.
            return resultAddUser;
        }
    }
    if (fw_bw_addUser(session, user, password) != 0) {
        return resultAddUser;
    }
    // The account stays on the device when this fails; a later fw_bw_createUser or
    // fw_bw_removeUser deals with it.
    if (fw_bw_setUserFullName(session, user, createdUserMarker) != 0) {
        TAVU_LOG("Failed to set the name of the User");
        return resultUserName;
    }
    return 0;
}

// `user` and `password` are the account to continue with, not the one to delete. On success the
// session is logged in as `user`.
int fw_bw_cleanupUser(bw_info_t* session, const std::string& user, const SecureBuffer& password)
{
    TAVU_ASSERT(session != nullptr);
    // Copied before the next line overwrites it; this is the only record here of which account to
    // remove.
    const std::string temporaryUser = session->loginUser;
    // The stored login data is switched before any call is made, so it no longer names the account
    // about to be deleted. It stays switched even if the login below fails.
    session->loginUser = user;
    session->loginPassword.assign(password.c_str());
    (void)fw_bw_userLogOut(session);
    if (const int result = fw_bw_userLogIn(session, user, password); result != 0) {
        TAVU_LOG("Could not login to RM");
        return result;
    }
    if (const int result = fw_bw_removeUser(session, temporaryUser); result != 0) {
        TAVU_LOG("Could not delete the User");
        return result;
    }
    return 0;
}
