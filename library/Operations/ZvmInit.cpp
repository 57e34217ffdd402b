/*
 * Brings a domain manager session up on top of an existing Bayward session, and resets or probes
 * the domain manager. tavuInitZVM checks the enclosure, logs in, reads the version and the
 * domain's state, and then runs the domain checks, filling the context as it goes. Hard failures
 * end the initialisation with a code. Findings that merely rule out an update go into zvmInitOk
 * and zvmInitResult, and the initialisation still succeeds.
 */
#include "Enclosure/ArchiveMoves.h"
#include "Enclosure/DomainChecks.h"
#include "Enclosure/DomainState.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "Enclosure/PowerReset.h"
#include "Enclosure/ZvmConfigArchive.h"
#include "Operations/LibraryStartup.h"
#include "Operations/TavuOperations.h"
#include "TavuErrors.h"
#include "TavuLog.h"
#include "Update/ConfigRollback.h"
#include "ZvmWrap.h"

namespace {

constexpr int resultZvmLockedByZvem = 90;
constexpr int resultConfigArchiveUnread = 98;
constexpr int resultZvmAuthenticationFailed = 225;

SecureBuffer copyOf(const SecureBuffer& password)
{
    // Gives a callee a buffer of its own, so the caller's password is still there for the steps
    // that follow.
    return SecureBuffer(password.c_str());
}

// A finding that leaves the domain usable but not ready for an update.
void recordFinding(TavuContext& context, int result)
{
    context.zvmInitOk = false;
    // Holds one code: a later finding replaces an earlier one. If both the ZVEM mode check and the
    // archive check fail, 98 remains.
    context.zvmInitResult = result;
}

// Steps 5 and 6: the primary enclosure's Bayward view of the domain.
int readBaywardDomain(TavuContext& context)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    int zvMode = 0;
    if (const int result = fw_bw_get_ZvmMode(primary->bwSession.get(), zvMode); result != 0) {
        TAVU_LOG("Unable to get enclosure ZV mode information");
        return result;
    }
    std::string domainName;
    if (const int result = fw_bw_get_ZvmDomainName(primary->bwSession.get(), domainName);
        result != 0) {
        TAVU_LOG("Unable to get enclosure ZVM Domain Name");
        return result;
    }
    // Stored only after both reads succeeded, so a failure keeps the name the context had before.
    context.zvDomainName = domainName;
    return 0;
}

// Steps 9 to 13: the checks that follow once the domain is known.
int checkDomain(TavuContext& context, const std::string& address, const std::string& user,
                const SecureBuffer& password)
{
    if (const int result = checkZvemMode(context); result != 0) {
        TAVU_LOG("Error in checking ZVEM mode");
        recordFinding(context, result);
    }
    // Unlike the mode check before it, a failure here ends the initialisation.
    if (const int result = checkZvmUserPrivileges(context, address, user, copyOf(password));
        result != 0) {
        TAVU_LOG("Error in getting the Operation Permission");
        return result;
    }
    // Starts from the context's value and is copied back only on success. A domain manager that
    // does not implement the query is tolerated, and the context's mode then stays as it was.
    bool fipsMode = context.fipsMode;
    if (const int result = fw_zvm_get_FipsMode(address, fipsMode);
        result != 0 && result != TAVU_NOT_IMPLEMENTED) {
        TAVU_LOG("Error in getting the ZVM Fips Mode");
        return result;
    } else if (result == 0) {
        context.fipsMode = fipsMode;
    }
    // Must stay ahead of the archive check below, which would otherwise judge the modules before a
    // set-aside archive is back in place. Runs that did not call beginUpdateAction skip this step,
    // so a mere report moves no archives.
    if (EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
        context.updateAction && primary != nullptr) {
        // An update reads the archive, and may restore it, only once the
        // modules hold what an earlier run cut off left aside.
        context.asideBesideActive = settlePairArchivesAtStart(*primary);
    }
    if (checkZvmConfigArchive(context) != 0) {
        TAVU_LOG("Failed to read generation numbers from ZVM");
        // The check's own code is replaced by 98, while the other two findings keep the code they
        // got.
        recordFinding(context, resultConfigArchiveUnread);
    }
    if (const int result = getFirmwareIncompatibleStatus(context); result != 0) {
        TAVU_LOG("Error in getting the FirmwareIncompatible Status");
        TAVU_LOG("ErrorCode :%d  Error :%s", result, tavuErrorText(result).c_str());
        recordFinding(context, result);
    }
    return 0;
}

} // namespace

int tavuInitZVM(TavuContext* context, const std::string& address, const std::string& user,
                const SecureBuffer& password)
{
    TAVU_ASSERT(context != nullptr);
    EnclosureInfo_t* enclosure = nullptr;
    // Takes the first enclosure of the list, which the Bayward login must have filled; the next
    // check confirms that it is the domain's primary.
    if (getEnclosure(context, 0, enclosure) != 0 || enclosure == nullptr) {
        TAVU_LOG("Unable to find primary enclosure");
        return TAVU_INVALID_PARAMETER;
    }
    if (checkDomainConfiguration(*enclosure) != 0) {
        TAVU_LOG("[%s] %s", enclosure->serialNumber.c_str(),
                 "Primary BW is not in this enclosure.");
        TAVU_LOG("Please provide the IP Address of BW in the Primary Enclosure");
        return TAVU_NOT_PRIMARY_IN_DOMAIN;
    }
    std::string sessionKey;
    // A login that reports success but yields no session key counts as failed, because there would
    // be no session to keep.
    if (fw_zvm_userLogIn(address, user, sessionKey, copyOf(password)) != 0 || sessionKey.empty()) {
        TAVU_LOG("Failed to authenticate ZVM user");
        return resultZvmAuthenticationFailed;
    }
    // Kept from here on: a failure in a later step returns without removing the key or the version
    // from the context.
    context->zvmSessionKey = sessionKey;
    TAVU_LOG("ZVM user authenticated successfully");
    std::string version;
    if (fw_zvm_get_FirmwareVersion(address, version) != 0 || version.empty()) {
        return TAVU_FAILED;
    }
    context->zvmVersion = version;
    if (const int result = readBaywardDomain(*context); result != 0) {
        return result;
    }
    // The lock by the multi-domain manager is let through, so a locked domain can still be
    // initialised; any other code ends here.
    if (const int result = checkZvmDomainState(*context, address, user, copyOf(password));
        result == resultZvmLockedByZvem) {
        TAVU_LOG("ZVM is Locked by ZVEM");
    } else if (result != 0) {
        TAVU_LOG("Error collecting Domain Info");
        return result;
    }
    context->zvmUser = user;
    // User and password are stored before the domain checks, so they stay in the context even if
    // one of those fails.
    context->zvmPassword.assign(password.c_str());
    if (const int result = checkDomain(*context, address, user, password); result != 0) {
        return result;
    }
    // Set last, so it tells that every step ran through. It does not tell that the domain is ready
    // for an update: that is in zvmInitOk, which may be false although the result is 0.
    context->zvmInitialised = true;
    return 0;
}

int probeDomainManager(const std::string& address, RemoteEndpointInfo& info)
{
    std::string version;
    // The record is written only after success, so a caller may try this probe and still fill the
    // record itself.
    if (const int result = getZvmEndpointInfo(address, version); result != 0) {
        return result;
    }
    info.endpointType = REMOTE_ENDPOINT_DOMAIN_MANAGER;
    info.version = version;
    return 0;
}

int TavuOperations::resetComponent(int componentType)
{
    constexpr int componentDomainManager = 2;
    constexpr int resultUnsupportedComponent = 37;
    if (componentType != componentDomainManager) {
        TAVU_LOG("Unsupported component type %d", componentType);
        return resultUnsupportedComponent;
    }
    TavuContext* context = this->context();
    TAVU_ASSERT(context != nullptr);
    // The session key is tested first, which tells a caller who never logged in from one whose
    // login did not complete the initialisation.
    if (context->bwSessionKey.empty()) {
        return TAVU_AUTHENTICATION_REQUIRED;
    }
    if (!context->bwInitialised) {
        return TAVU_BW_NOT_INITIALISED;
    }
    return resetZvm(*context);
}
