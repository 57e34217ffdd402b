// Whether the domain may be updated from this enclosure, and the external
// manager registered with it.
#include "AddressUtil.h"
#include "TavuNotice.h"
#include "ZvmCall.h"
#include "zvmH.h"

#include <utility>

namespace {

constexpr int kNoMode = -1;

// 1: the domain is run from elsewhere; 0: nothing to check; -1: go on.
int decideByMode(int mode)
{
    switch (mode) {
    case kNoMode:
    case zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_REMOTE:
    case zvm::qvzvm__ZvDomainControlMode__MODE_POTENTIAL_REMOTE:
        return 1;
    case zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_LOCAL:
    case zvm::qvzvm__ZvDomainControlMode__MODE_SLAVE:
    case zvm::qvzvm__ZvDomainControlMode__MODE_STANDBY:
        return -1;
    default:
        return 0;
    }
}

int lockResult(int firmwareUpdateMode)
{
    switch (firmwareUpdateMode) {
    case 95:
        return 90; // locked by an external manager
    case 97:
        return 0; // locked, but in firmware maintenance
    case 0:
        return 0;
    default:
        return 3;
    }
}

} // namespace

int fw_zvm_detectDomainMode(const std::string& address, const std::string& user,
                            SecureBuffer password)
{
    int mode = kNoMode;
    (void)fw_zvm_get_DomainMode(address, mode);
    const int byMode = decideByMode(mode);
    if (byMode >= 0) {
        return byMode;
    }
    std::string primary;
    int result = fw_zvm_get_DomainControlMode(address, primary);
    if (result != 0) {
        return result;
    }
    const std::string& target =
        mode == zvm::qvzvm__ZvDomainControlMode__MODE_MASTER_LOCAL ? address : primary;
    bool multiEnclosure = false;
    result = fw_zvm_get_EnclosureCount(target, multiEnclosure);
    if (result != 0) {
        return result;
    }
    if (multiEnclosure) {
        return 89;
    }
    result = fw_zvm_checkUserPermissions(target, user, SecureBuffer(password.c_str()));
    if (result == 0) {
        return 0;
    }
    if (result != 3) {
        // The operator is told here, on the console, because the run goes on
        // without the permission check the domain would have made.
        tavuNotice("Could not authenticate to ZVM, continuing anyway");
        TAVU_LOG("Could not authenticate to ZVM, continuing anyway");
        return 0;
    }
    return lockResult(fw_zvm_get_FirmwareUpdateMode(primary, user, std::move(password)));
}

int fw_zvm_get_ExternalManager(std::string& managerAddress, const std::string& address,
                               const std::string& user, bool& managed, SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    zvm::_qvzvd__showExternalManager request;
    zvm::_qvzvd__showExternalManagerResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showExternalManager, request, response,
        [&response, &managerAddress, &managed] {
            if (response.userInfo == nullptr) {
                TAVU_LOG("The soap call response for showExternalManager has invalid userInfo");
                return 1;
            }
            managed = !response.userInfo->username.empty();
            const std::string contact = response.userInfo->contactInfo.c_str();
            if (contact.empty()) {
                return 0;
            }
            // The manager's address stands between the first "[" and "]".
            const std::size_t open = contact.find('[');
            const std::size_t begin = open == std::string::npos ? 0 : open + 1;
            const std::size_t close = contact.find(']', begin);
            managerAddress = contact.substr(begin, close == std::string::npos ? std::string::npos
                                                                              : close - begin);
            return isIpAddress(managerAddress) ? 0 : 21;
        });
}
