#include "Enclosure/MultiEnclosure.h"

#include "Enclosure/BaywardChecks.h"
#include "Enclosure/BaywardLock.h"
#include "Enclosure/EnclosureInventory.h"
#include "Enclosure/EnclosureLookup.h"
#include "Enclosure/ModuleIdentity.h"
#include "ProcessServices.h"
#include "StringUtil.h"
#include "TavuInit.h"
#include "TavuLog.h"
#include "ZvmWrap/ZvmWrap.h"

#include <algorithm>
#include <string>
#include "TavuErrors.h"

namespace {

constexpr int resultMultiEnclosureDomain = 89;
constexpr int resultExternalManager = 90;
// The managed-objects query of the Bayward addresses exists from this
// domain-manager firmware on.
constexpr double remoteAddressQueryFirmware = 4.10;

int connectRemoteBw(TavuContext& context, const std::string& address, int index)
{
    EnclosureInfo_t* enclosure = nullptr;
    if (getEnclosure(&context, index, enclosure) != 0 || enclosure == nullptr) {
        return TAVU_INVALID_PARAMETER;
    }
    // A session left from an earlier address is logged out first, so no
    // login stays open on a Bayward we no longer talk to.
    if (enclosure->bwSession != nullptr && !enclosure->bwSession->loggedInUser.empty()) {
        (void)fw_bw_userLogOut(enclosure->bwSession.get());
    }
    enclosure->bwSession.reset(fw_bw_init(address, context.bwUser, context.bwPassword));
    bw_info_t* session = enclosure->bwSession.get();
    if (session == nullptr) {
        return TAVU_BW_INIT_FAILED;
    }
    if (const int result = fw_bw_userLogIn(session, context.bwUser, context.bwPassword);
        result != 0) {
        return result;
    }
    std::string version;
    if (const int result = fw_bw_get_BwInfo(session, version); result != 0) {
        return result;
    }
    session->bwVersion = version;
    if (const int result = identifyEnclosure(*enclosure); result != 0) {
        return result;
    }
    return validateBwState(enclosure);
}

int initialiseRemoteEnclosure(EnclosureInfo_t& enclosure)
{
    if (const int result = validateBwState(&enclosure); result != 0) {
        return result;
    }
    if (!checkEnclosurePartNumber(enclosure)) {
        TAVU_LOG("Enclosure type not supported");
        return TAVU_ENCLOSURE_NOT_SUPPORTED;
    }
    if (fillEnclosureTrayInfo(enclosure, enclosure.zvMode == 1) != 0) {
        return TAVU_ENCLOSURE_INFO_FAILED;
    }
    return 0;
}

void closeRemoteSession(EnclosureInfo_t& enclosure)
{
    bw_info_t* session = enclosure.bwSession.get();
    if (!session->loggedInUser.empty()) {
        (void)fw_bw_userLogOut(session);
    }
    enclosure.bwSession.reset();
    freeEnclosureBays(&enclosure);
}

// Takes back what a gathering that failed on this enclosure left there: the
// temporary user (when it was added, even in part) is removed as the
// operator, and the session is closed, so the enclosure takes no part in
// the run and the clean-up has nothing left to do on it.
void abandonRemoteEnclosure(const TavuContext& context, EnclosureInfo_t& enclosure)
{
    bw_info_t* session = enclosure.bwSession.get();
    if (session == nullptr) {
        return;
    }
    if (!session->loginUser.empty()) {
        const std::string temporaryUser = session->loginUser;
        // The removal works as the operator, also when the session expires
        // meanwhile and the client logs in again by itself.
        session->loginUser = context.bwUser;
        session->loginPassword.assign(context.bwPassword.c_str());
        bool asOperator = !session->loggedInUser.empty() && session->loggedInUser == context.bwUser;
        if (!asOperator) {
            // A session that expired refuses its logout: the operator's login
            // is tried all the same.
            if (!session->loggedInUser.empty()) {
                (void)fw_bw_userLogOut(session);
            }
            asOperator = fw_bw_userLogIn(session, context.bwUser, context.bwPassword) == 0;
            if (!asOperator) {
                TAVU_LOG("Could not log in to BW at %s to remove the temporary user",
                         session->address.c_str());
            }
        }
        if (asOperator && fw_bw_removeUser(session, temporaryUser) != 0) {
            TAVU_LOG("Could not remove the temporary user from BW at %s", session->address.c_str());
        }
    }
    releaseBaywardLock(session->address);
    closeRemoteSession(enclosure);
}

// The remote Bayward is in another run's hands: nothing of ours was added
// there, the operator's session is only closed. 0, or kUpdateAlreadyRunning
// (logged) with the enclosure left without a session.
int lockRemoteBayward(EnclosureInfo_t& enclosure)
{
    int result = takeBaywardLock(enclosure.bwSession->address);
    if (result == 0) {
        result = lockReportedBaywardAddresses(enclosure.bwSession.get());
        if (result != 0) {
            releaseBaywardLock(enclosure.bwSession->address);
        }
    }
    if (result != 0) {
        closeRemoteSession(enclosure);
    }
    return result;
}

// Both Bayward addresses of enclosure `index` of the domain; false when the
// domain manager names none.
bool enclosureBwAddresses(const TavuContext& context, const std::string& zvmAddress,
                          const std::string& user, const SecureBuffer& password, int index,
                          std::string& first, std::string& second)
{
    if (fw_zvm_get_EnclosureBwAddresses(second, zvmAddress, user, index, first,
                                        SecureBuffer(password.c_str())) == 0) {
        return true;
    }
    if (toDouble(context.zvmVersion) < remoteAddressQueryFirmware) {
        return false;
    }
    first.clear();
    second.clear();
    return fw_zvm_get_RemoteEnclosureBwAddresses(second, zvmAddress, user, index, first,
                                                 SecureBuffer(password.c_str())) == 0;
}

// Connects enclosure `index` to its active Bayward. False (logged) when the
// enclosure is to be skipped.
bool connectActiveBw(TavuContext& context, const RemoteEnclosureSteps& steps, int index,
                     const std::string& first, const std::string& second)
{
    if (steps.connect(context, first, index) == TAVU_BW_NOT_PRIMARY) {
        TAVU_LOG("BW at %s is not Active BW. Trying %s", first.c_str(), second.c_str());
        if (steps.connect(context, second, index) != 0) {
            TAVU_LOG("Could not initialize BW in bay 2");
            return false;
        }
    }
    // A connection that could not even make a session leaves nothing to
    // work on: that enclosure is skipped like one without an active Bayward.
    return context.enclosures[static_cast<std::size_t>(index)]->bwSession != nullptr;
}

// Steps e to g for one connected remote enclosure. 0, or the code of the
// step that must stop the gathering.
int takeOverRemoteEnclosure(TavuContext& context, const RemoteEnclosureSteps& steps,
                            EnclosureInfo_t& enclosure, int& initResult)
{
    bw_info_t* session = enclosure.bwSession.get();
    if (const int result = addZvmUser(session); result != 0) {
        TAVU_LOG("Failed to add ZVM User");
        return result;
    }
    if (const int result = reloginBw(session); result != 0) {
        TAVU_LOG("Failed to login with ZVM User");
        return result;
    }
    enclosure.primary = false;
    if (const int result = steps.initialise(enclosure); result != 0) {
        TAVU_LOG("[%s] %s", enclosure.serialNumber.c_str(), "Failed to initialize the Enclosure");
        if (initResult == 0) {
            initResult = result;
        }
    }
    context.multiEnclosure = true;
    return 0;
}

} // namespace

const RemoteEnclosureSteps& defaultRemoteEnclosureSteps()
{
    static const RemoteEnclosureSteps steps{connectRemoteBw, initialiseRemoteEnclosure};
    return steps;
}

int gatherRemoteEnclosures(TavuContext& context, const std::string& zvmAddress,
                           const std::string& user, SecureBuffer password,
                           const RemoteEnclosureSteps& steps)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_NO_PRIMARY_ENCLOSURE;
    }
    if (checkImportedPrimaryEnclosure(*primary) != 0) {
        TAVU_LOG("Primary ZVM is not on this enclosure. Please specify the BW IP address of the "
                 "Primary enclosure in the Zevrin Domain");
        return TAVU_NOT_PRIMARY_IN_DOMAIN;
    }
    // An enclosure that cannot be read is reported once every other one has
    // been gathered: an update must not start on part of the domain.
    int initResult = 0;
    const int count = static_cast<int>(context.enclosures.size());
    for (int index = 1; index < count; ++index) {
        EnclosureInfo_t* enclosure = nullptr;
        if (getEnclosure(&context, index, enclosure) != 0 || enclosure == nullptr) {
            TAVU_LOG("Could not find remote enclosure %d", index + 1);
            return TAVU_INVALID_PARAMETER;
        }
        TAVU_LOG("Gathering remote enclosure %d information", index + 1);
        std::string first;
        std::string second;
        if (!enclosureBwAddresses(context, zvmAddress, user, password, index, first, second) ||
            !connectActiveBw(context, steps, index, first, second)) {
            continue;
        }
        // Before our temporary user is added there, as on the primary.
        if (const int result = lockRemoteBayward(*enclosure); result != 0) {
            return result;
        }
        if (const int result = takeOverRemoteEnclosure(context, steps, *enclosure, initResult);
            result != 0) {
            abandonRemoteEnclosure(context, *enclosure);
            return result;
        }
    }
    return initResult;
}

int detectZvmDomainMode(TavuContext& context, const std::string& user, SecureBuffer password,
                        const RemoteEnclosureSteps& steps)
{
    EnclosureInfo_t* primary = getPrimaryEnclosure(context.enclosures);
    if (primary == nullptr) {
        TAVU_LOG("Unable to find Primary Enclosure");
        return TAVU_FAILED;
    }
    int result = TAVU_FAILED;
    // A gathering that failed is not hidden by a later module that answers
    // that nothing more is needed.
    int gatherFailure = 0;
    const int last = std::min(primary->bayCount, maxInterconnectBays);
    for (int bayNumber = 1; bayNumber <= last; ++bayNumber) {
        const BayInfo_t* bay = primary->bays[static_cast<std::size_t>(bayNumber - 1)].get();
        if (bay == nullptr || bay->moduleInfoAvailable == 0 || !isEnetModuleType(bay->moduleType)) {
            continue;
        }
        result = fw_zvm_detectDomainMode(bay->moduleAddress, user, SecureBuffer(password.c_str()));
        if (result == 0) {
            result = gatherFailure;
            break;
        }
        if (result == resultExternalManager) {
            TAVU_LOG("ZV Domain is being managed by an external manager");
            TAVU_LOG("Please consult the external manager documentation for instructions on "
                     "firmware updates");
            break;
        }
        if (result == resultMultiEnclosureDomain) {
            TAVU_LOG("Finding primary enclosure of ME domain ");
            std::string managerAddress;
            if (fw_zvm_get_DomainControlMode(bay->moduleAddress, managerAddress) != 0) {
                TAVU_LOG("Failed to get Primary Enclosure information");
                result = TAVU_NO_PRIMARY_ENCLOSURE;
                continue;
            }
            result = gatherRemoteEnclosures(context, managerAddress, user,
                                            SecureBuffer(password.c_str()), steps);
            // Another run's Bayward is not tried again through the next module.
            if (result == 0 || result == kUpdateAlreadyRunning) {
                break;
            }
            gatherFailure = result;
            continue;
        }
        if (result == TAVU_NO_PRIVILEGES) {
            TAVU_LOG("User %s can not log in with supplied password or does not have Domain "
                     "privileges",
                     user.c_str());
            continue;
        }
        TAVU_LOG("Unknown error detecting Zevrin Domain Mode");
        TAVU_LOG("Return code was %d for bay %d", result, bayNumber);
    }
    return result;
}
