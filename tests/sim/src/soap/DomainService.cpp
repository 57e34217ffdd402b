// The simulated domain manager over SOAP: the thirteen operations that the
// program calls, read from the generated request elements, run on DomainPeer and
// written back as the generated response elements. Like the real peer it
// answers only what a request asks for: members behind a show flag or a
// newer firmware mode are left out unless the request names them.
#include "DomainKey.h"
#include "DomainGlue.h"
#include "DomainPeer.h"
#include "HttpsServer.h"
#include "SoapGlue.h"
#include "zvmH.h"

namespace tavu::sim::soap_glue {
namespace {

// Turns each decoded domain request into one call on the connection's DomainPeer and copies the
// peer's view into the generated response. Where request members are recorded, they go into the
// connection's parameters before the peer runs, so a refused request leaves them there too. The
// peer's Refusal tests true when it declines, and outcome() turns it into the function's return
// code. Nested response objects come from the soap_new_ functions, so the context owns and frees
// them, and no function here deletes anything. Calls made within a session pass the key from
// domainSessionKey().
nlohmann::json& parameters(soap* context)
{
    return connectionOf(context).parameters;
}

// Optional booleans are pointers in the generated response, where null leaves the element out, so
// even a false value needs storage of its own. The context owns the bool and frees it with its
// other data.
bool* newBool(soap* context, bool value)
{
    bool* out = zvm::soap_new_bool(context);
    *out = value;
    return out;
}

} // namespace
} // namespace tavu::sim::soap_glue

namespace zvm {

using namespace tavu::sim;
using namespace tavu::sim::soap_glue;

int __qvzvm__userLogIn(soap* s, _qvzvm__userLogIn* in, _qvzvm__userLogInResponse* out)
{
    // The password passes through hiddenSecret() first, so that the recorded parameters do not
    // show what the client sent.
    parameters(s) = {{"username", in->username}, {"password", hiddenSecret(in->password)}};
    std::string key;
    // A nil password reaches the peer as nullopt, which keeps it distinct from an empty password.
    const Refusal refused = peerOf(s).userLogIn(
        in->username,
        in->password == nullptr ? std::nullopt : std::optional<std::string>(in->password), key);
    if (!refused) {
        out->QvZvmSessionKeyToken = soap_new_qvzvm__QvZvmSessionKeyToken(s);
        out->QvZvmSessionKeyToken->zvmSessionKey = key;
    }
    return outcome(s, refused);
}

int __qvzvm__userLogOut(soap* s, _qvzvm__userLogOut*, _qvzvm__userLogOutResponse* out)
{
    // Set before the peer is asked; a refusal is carried by the return code alone, not by this
    // text.
    out->returnCodeOk = "true";
    return outcome(s, peerOf(s).userLogOut(domainSessionKey(s)));
}

int __qvzvm__getDomainMode(soap* s, _qvzvm__getDomainMode*, _qvzvm__getDomainModeResponse* out)
{
    // No session key is passed, so the answer does not depend on a login. The fields are copied
    // without a look at the refusal, and after one they hold whatever the peer left in this local
    // view.
    DomainModeView mode;
    const Refusal refused = peerOf(s).getDomainMode(mode);
    out->controlMode = enumOf(s, mode.controlMode, soap_s2qvzvm__ZvDomainControlMode);
    out->masterHTTPLink = mode.masterHTTPLink;
    out->domainName = mode.domainName;
    out->domainId = mode.domainId;
    out->localEnclosureSN = mode.localEnclosureSN;
    return outcome(s, refused);
}

int __qvzvm__showDomainOverview(soap* s, _qvzvd__showDomainOverview* in,
                                _qvzvd__showDomainOverviewResponse* out)
{
    parameters(s) = {{"fwMode", in->fwMode}, {"newFwMode", in->newFwMode}};
    DomainOverview overview;
    const Refusal refused = peerOf(s).showDomainOverview({in->fwMode, in->newFwMode}, overview);
    out->domainName = overview.domainName;
    out->domainId = overview.domainId;
    out->currentFwVersion = overview.currentFwVersion;
    out->externalManagerLockState =
        enumOf(s, overview.externalManagerLockState, soap_s2qvzvd__ExternalManagerLockState);
    out->currentZvmIp = overview.currentZvmIp;
    out->primaryZvmIp = overview.primaryZvmIp;
    // An empty address means there is no backup to report: the pointer stays unset and the element
    // is left out. The localBwIp fields below have no such check.
    if (!overview.backupZvmIp.empty()) {
        out->backupZvmIp = newText(s, overview.backupZvmIp);
    }
    out->localBwIp1 = newText(s, overview.localBwIp1);
    out->localBwIp2 = newText(s, overview.localBwIp2);
    out->numberOfEnclosures = overview.numberOfEnclosures;
    // This tests whether the optional holds a value, not whether it is true: a held false is sent
    // as false, and only nullopt leaves the element out. The same goes for enclosureImported.
    if (overview.isFipsMode) {
        out->isFipsMode = newBool(s, *overview.isFipsMode);
    }
    if (overview.enclosureImported) {
        out->enclosureImported = newBool(s, *overview.enclosureImported);
    }
    return outcome(s, refused);
}

int __qvzvm__getCurrentAccessLevel(soap* s, _qvzvm__getCurrentAccessLevel*,
                                   _qvzvm__getCurrentAccessLevelResponse* out)
{
    DomainUser user;
    const Refusal refused = peerOf(s).getCurrentAccessLevel(domainSessionKey(s), user);
    if (!refused) {
        out->permissions = soap_new_qvzvm__userPermissions(s);
        out->permissions->domainAdministrator = user.domainAdministrator;
        out->permissions->networkAdministrator = user.networkAdministrator;
        out->permissions->storageAdministrator = user.storageAdministrator;
        out->permissions->serverAdministrator = user.serverAdministrator;
    }
    return outcome(s, refused);
}

int __qvzvm__getUserInfo(soap* s, _qvzvm__getUserInfo* in, _qvzvm__getUserInfoResponse* out)
{
    parameters(s) = {{"username", in->username}};
    DomainUser user;
    const Refusal refused = peerOf(s).getUserInfo(domainSessionKey(s), in->username, user);
    if (!refused) {
        out->userInfo = soap_new_qvzvm__userInfo(s);
        out->userInfo->username = user.name;
        out->userInfo->fullname = user.fullName;
        out->userInfo->contactInfo = user.contactInfo;
        out->userInfo->isEnabled = user.enabled;
        // userInfo holds its permissions by pointer, so this object must exist before the flags
        // are written through it.
        out->userInfo->permissions = soap_new_qvzvm__userPermissions(s);
        out->userInfo->permissions->domainAdministrator = user.domainAdministrator;
        out->userInfo->permissions->networkAdministrator = user.networkAdministrator;
        out->userInfo->permissions->storageAdministrator = user.storageAdministrator;
        out->userInfo->permissions->serverAdministrator = user.serverAdministrator;
    }
    return outcome(s, refused);
}

int __qvzvm__showEnetInterConnectLinks(soap* s, _qvzvm__showEnetInterConnectLinks*,
                                       _qvzvm__showEnetInterConnectLinksResponse* out)
{
    bool connectionOk = false;
    bool redundancyOk = false;
    const Refusal refused =
        peerOf(s).showEnetInterConnectLinks(domainSessionKey(s), connectionOk, redundancyOk);
    if (!refused) {
        // The array is sent without entries; the peer's answer lies in the two status flags.
        out->interconnects = soap_new_qvzvm__ArrayOfEnetInterConnectLink(s);
        out->connectionStatusOk = connectionOk;
        out->redundancyStatusOk = redundancyOk;
    }
    return outcome(s, refused);
}

int __qvzvm__showExternalManager(soap* s, _qvzvd__showExternalManager*,
                                 _qvzvd__showExternalManagerResponse* out)
{
    std::string username;
    std::string contact;
    const Refusal refused = peerOf(s).showExternalManager(domainSessionKey(s), username, contact);
    if (!refused) {
        out->userInfo = soap_new_qvzvd__userInfo(s);
        out->userInfo->username = username;
        out->userInfo->contactInfo = contact;
        // Created but not filled, so the flags keep the defaults of the generated type.
        out->userInfo->permissions = soap_new_qvzvd__userPermissions(s);
    }
    return outcome(s, refused);
}

int __qvzvm__getZvUniqueConfiguration(soap* s, _qvzvd__getZvUniqueConfiguration* in,
                                      _qvzvd__getZvUniqueConfigurationResponse* out)
{
    parameters(s) = {{"objectType", in->objectType}, {"fwMode", in->fwMode}};
    std::optional<bool> offline;
    std::string ulmData;
    const Refusal refused =
        peerOf(s).getZvUniqueConfiguration(domainSessionKey(s), offline, ulmData);
    if (!refused) {
        out->configuration = soap_new_qvzvd__DomainUniqueConfig(s);
        auto* common = soap_new_qvzvd__CommonUniqueConfig(s);
        out->configuration->commonUniqueConfig = common;
        if (!ulmData.empty()) {
            common->ulmData = newText(s, ulmData);
        }
        // The offline flag belongs to firmware mode 3.50.
        if (offline && versionNumber(in->fwMode) >= 3.50) {
            // Reached when the peer gave a value, true or false, and the mode is high enough:
            // fwMode "3.50" sends the flag, "3.30" leaves it out.
            common->zvemOffline = newBool(s, *offline);
        }
    }
    return outcome(s, refused);
}

int __qvzvm__getZvBaseConfiguration(soap* s, _qvzvd__getZvBaseConfiguration* in,
                                    _qvzvd__getZvBaseConfigurationResponse* out)
{
    parameters(s) = {{"objectType", in->objectType},
                     {"includeAccessConfig", in->includeAccessConfig},
                     {"fwMode", in->fwMode}};
    std::vector<RoleOperations> roles;
    const Refusal refused = peerOf(s).getZvBaseConfiguration(domainSessionKey(s), roles);
    if (refused) {
        return outcome(s, refused);
    }
    // Created before the checks below, so a request without the access part, or with fwMode
    // "3.60", still gets a base configuration, just with accessConfig unset.
    out->baseConfig = soap_new_qvzvd__DomainBaseConfig(s);
    // Role operations belong to firmware mode 4.00 and to the access part.
    if (!in->includeAccessConfig || versionNumber(in->fwMode) < 4.00) {
        return SOAP_OK;
    }
    out->baseConfig->accessConfig = soap_new_qvzvd__AccessConfig(s);
    auto* list = soap_new_qvzvd__ArrayOfRoleOperationConfigs(s);
    out->baseConfig->accessConfig->roleOperations = list;
    for (const RoleOperations& role : roles) {
        auto* entry = soap_new_qvzvd__RoleOperationConfig(s);
        entry->roleType = enumOf(s, role.role, soap_s2qvzvd__RoleType);
        entry->operationList = soap_new_qvzvd__ArrayOfOperationConfig(s);
        // Disabled operations are listed as well, with isEnabled false, so the client sees the
        // full set the peer returned for the role.
        for (const auto& [operation, enabled] : role.operations) {
            auto* item = soap_new_qvzvd__OperationConfig(s);
            item->operationType = enumOf(s, operation, soap_s2qvzvd__OperationType);
            item->isEnabled = enabled;
            // The list stores the pointer, not a copy; the context keeps the item alive until the
            // response has been written.
            entry->operationList->operationList.push_back(item);
        }
        list->operationCfgList.push_back(entry);
    }
    return SOAP_OK;
}

} // namespace zvm
