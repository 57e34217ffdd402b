// What the logged-in domain user may do: roles, privileges and the
// operations the domain's role configuration grants.
//
// A fault that maps to success carries no answer. The rights queries then
// grant nothing: a user is a domain administrator only when the peer said
// so.
#include "ZvmCall.h"
#include "zvmH.h"

#include <algorithm>
#include <utility>

namespace {

using Roles = std::vector<std::string>;

void appendRole(Roles& roles, bool granted, const char* name)
{
    if (granted) {
        roles.emplace_back(name);
    }
}

// The names must stay identical to those given to appendRole, because
// fw_zvm_get_OperationPermissions looks them up in the role list by exact comparison. An unknown
// role type gives an empty name, which that function skips.
const char* roleName(int roleType)
{
    switch (roleType) {
    case zvm::qvzvd__RoleType__ROLE_DOMAIN:
        return "domain";
    case zvm::qvzvd__RoleType__ROLE_NETWORK:
        return "network";
    case zvm::qvzvd__RoleType__ROLE_STORAGE:
        return "storage";
    case zvm::qvzvd__RoleType__ROLE_SERVER:
        return "server";
    default:
        return "";
    }
}

// The members are references, so grantOperations can take the struct by value and still write to
// the caller's variables.
struct PermissionFlags {
    bool& firmwareUpdate;
    bool& saveConfig;
    bool& saveSupportInfo;
};

// Flags are only ever raised, so calls for several roles add up: a right granted by one role is
// not taken back by another that lacks it or has it disabled.
void grantOperations(const zvm::qvzvd__ArrayOfOperationConfig* operations, PermissionFlags flags)
{
    if (operations == nullptr) {
        return; // an entry without operations grants nothing
    }
    for (const zvm::qvzvd__OperationConfig* operation : operations->operationList) {
        // Null and disabled operations are passed over without ending the loop, so later ones
        // still count.
        if (operation == nullptr || !operation->isEnabled) {
            continue;
        }
        switch (static_cast<int>(operation->operationType)) {
        case zvm::qvzvd__OperationType__OPERATION_FIRMWARE_UPDATE:
            TAVU_LOG("User has the privilege to update the firmware");
            flags.firmwareUpdate = true;
            break;
        case zvm::qvzvd__OperationType__OPERATION_SAVE_CONFIG:
            TAVU_LOG("User has the privilege to save config");
            flags.saveConfig = true;
            break;
        case zvm::qvzvd__OperationType__OPERATION_SUPPORT_FILES:
            TAVU_LOG("User has the privilege to save support information");
            flags.saveSupportInfo = true;
            break;
        default:
            break;
        }
    }
}

} // namespace

// Returns 0 for a domain administrator and 3 for a user who is not one; other values are failures.
// The roles found are appended even when the result is 3, and fw_zvm_checkUserPermissions depends
// on that.
int fw_zvm_get_AccessLevel(const std::string& address, const std::string& user,
                           SecureBuffer password, Roles& roles)
{
    zvm::_qvzvm__getCurrentAccessLevel request;
    zvm::_qvzvm__getCurrentAccessLevelResponse response;
    // Set inside the handler, so it shows whether a response was really evaluated or the call
    // merely returned 0.
    bool answered = false;
    const int result =
        zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__getCurrentAccessLevel,
                       request, response, [&response, &roles, &answered] {
                           answered = true;
                           const auto* permissions = response.permissions;
                           if (permissions == nullptr) {
                               return 3; // no permission record: no role
                           }
                           appendRole(roles, permissions->networkAdministrator, "network");
                           appendRole(roles, permissions->storageAdministrator, "storage");
                           appendRole(roles, permissions->serverAdministrator, "server");
                           appendRole(roles, permissions->domainAdministrator, "domain");
                           return permissions->domainAdministrator ? 0 : 3;
                       });
    // If the call returns 0 but the handler never ran, the result becomes 3, so a missing answer
    // cannot pass for domain rights. Failure codes go through unchanged.
    return result == 0 && !answered ? 3 : result;
}

// Answers the same question as fw_zvm_get_AccessLevel, with the same 0 and 3, but from the record
// of the named user and without collecting roles.
int fw_zvm_get_UserPrivileges(const std::string& address, const std::string& user,
                              SecureBuffer password)
{
    zvm::_qvzvm__getUserInfo request;
    zvm::_qvzvm__getUserInfoResponse response;
    request.username = user;
    bool answered = false;
    const int result = zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__getUserInfo, request, response,
        [&response, &answered] {
            answered = true;
            if (response.userInfo == nullptr) {
                TAVU_LOG("Failed to get User Privileges");
                return 1;
            }
            const auto* permissions = response.userInfo->permissions;
            // A user record without permissions means no domain rights, result 3; a response
            // without any user record is a failure, result 1, above.
            return permissions != nullptr && permissions->domainAdministrator ? 0 : 3;
        });
    return result == 0 && !answered ? 3 : result;
}

// Here 0 says only that the call went well, not that the user holds a role. Callers must look at
// the list, which is appended to and not cleared.
int fw_zvm_get_UserRoles(const std::string& address, const std::string& user, SecureBuffer password,
                         Roles& roles)
{
    zvm::_qvzvm__getUserInfo request;
    zvm::_qvzvm__getUserInfoResponse response;
    request.username = user;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__getUserInfo, request,
                          response, [&response, &roles] {
                              if (response.userInfo == nullptr) {
                                  TAVU_LOG("Failed to get User Privileges");
                                  return 1;
                              }
                              const auto* permissions = response.userInfo->permissions;
                              if (permissions == nullptr) {
                                  return 0;
                              }
                              appendRole(roles, permissions->networkAdministrator, "network");
                              appendRole(roles, permissions->serverAdministrator, "server");
                              appendRole(roles, permissions->storageAdministrator, "storage");
                              appendRole(roles, permissions->domainAdministrator, "domain");
                              return 0;
                          });
}

// Raises the three flags but does not clear them, so the caller must set them to false beforehand.
// They show the combined rights of the roles passed in, not of roles looked up here.
int fw_zvm_get_OperationPermissions(const std::string& address, const std::string& user,
                                    SecureBuffer password, bool& firmwareUpdate, bool& saveConfig,
                                    bool& saveSupportInfo, const Roles& roles)
{
    std::string version;
    // The version is fetched first, without credentials, so that unsuitable firmware is turned
    // away before the user's password is used.
    const int versionResult = fw_zvm_get_FirmwareVersion(address, version);
    if (versionResult != 0) {
        TAVU_LOG("Error in getting ZVM version");
        return versionResult;
    }
    // Compared as numbers because text order would mislead: as strings, "10.00" sorts before
    // "4.00".
    if (zvmVersionNumber(version) < zvmVersionNumber("4.00")) {
        return 28; // role operations came with firmware 4.00
    }
    zvm::_qvzvd__getZvBaseConfiguration request;
    zvm::_qvzvd__getZvBaseConfigurationResponse response;
    request.fwMode = "4.00";
    request.includeAccessConfig = true;
    const PermissionFlags flags{firmwareUpdate, saveConfig, saveSupportInfo};
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__getZvBaseConfiguration, request, response,
        [&response, &roles, flags] {
            const auto* base = response.baseConfig;
            // Checked from the outside in; each test relies on the one before it, so the order
            // matters.
            if (base == nullptr || base->accessConfig == nullptr ||
                base->accessConfig->roleOperations == nullptr) {
                TAVU_LOG("Failed to get User Operation Permisssions");
                return 1;
            }
            for (const auto* entry : base->accessConfig->roleOperations->operationCfgList) {
                // Unlike in the module queries, a null entry is skipped and does not fail the
                // call; it simply grants nothing.
                if (entry == nullptr) {
                    continue;
                }
                // An entry counts only if its role is among those of the user. With the roles
                // "network" and "storage", an entry for "server" is ignored.
                const std::string name = roleName(static_cast<int>(entry->roleType));
                if (name.empty() || std::find(roles.begin(), roles.end(), name) == roles.end()) {
                    continue;
                }
                // If the network entry enables saving the config and the storage entry enables
                // firmware updates, a user with both roles ends up with both flags true.
                grantOperations(entry->operationList, flags);
            }
            return 0;
        });
}

// Returns 0 when the user is a domain administrator or holds at least one of the three operation
// rights, and 3 when not. Failures of the access-level query are returned as they are.
int fw_zvm_checkUserPermissions(const std::string& address, const std::string& user,
                                SecureBuffer password)
{
    Roles roles;
    // The password is needed twice, so this call gets its own buffer and the original is moved
    // into the second call. Moving it here would leave nothing for the later one.
    const int access = fw_zvm_get_AccessLevel(address, user, SecureBuffer(password.c_str()), roles);
    // Only 3 leads on to the operation rights; at that point the role list holds the roles the
    // peer reported, possibly none.
    if (access != 3) {
        return access; // the domain role may do everything; failures pass through
    }
    bool firmwareUpdate = false;
    bool saveConfig = false;
    bool saveSupportInfo = false;
    // Every failure here is reported as 3, including the 28 for firmware below 4.00, so on such
    // firmware only domain administrators get 0.
    if (fw_zvm_get_OperationPermissions(address, user, std::move(password), firmwareUpdate,
                                        saveConfig, saveSupportInfo, roles) != 0) {
        return 3;
    }
    return firmwareUpdate || saveConfig || saveSupportInfo ? 0 : 3;
}
