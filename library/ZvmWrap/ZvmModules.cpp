// Module state as the domain manager sees it: incompatible firmware,
// stacking links and the missing modules of one enclosure.
#include "StringUtil.h"
#include "ZvmCall.h"
#include "zvmH.h"

namespace {

// These come from the qvzvm enumeration, which showEnclosure responses use. The managed-object
// queries use the qvzvd one, so do not swap the constants between the two.
constexpr int kStatusIncompatible = zvm::qvzvm__OperationalStatus__INCOMPATIBLE;
constexpr int kModuleStatusMissing = zvm::qvzvm__OperationalStatus__MISSING;

// One pass over an enclosure's module list; false when an entry could not
// be read (the pass then ends).
template <typename Module>
bool appendMissing(const std::vector<Module*>& items, const std::string& serial,
                   std::vector<ZvmModuleInfo>& modules)
{
    for (const Module* item : items) {
        // An unreadable entry ends the pass whatever its status, and records already appended stay
        // in the list. The caller turns the false into a result of 1.
        if (item == nullptr || item->info == nullptr || !zvmValidBay(item->info->bay)) {
            TAVU_LOG("The soap call response for showEnclosure has invalid info Pointer");
            return false;
        }
        if (static_cast<int>(item->zvOperationalStatus) != kModuleStatusMissing) {
            continue;
        }
        ZvmModuleInfo record;
        record.bay = item->info->bay;
        record.enclosureId = item->info->enclosureId.c_str();
        record.partNumber = item->info->partNumber.c_str();
        record.productName = item->info->productName.c_str();
        record.firmwareVersion = item->info->fwRev.c_str();
        // All entries come from a single enclosure, so the serial number is passed in and needs no
        // lookup per module.
        record.enclosureSerial = serial;
        // Serial "ABC" and bay 3 give "ABC:3", the same form of id that the managed-object query
        // builds.
        record.moduleId = serial + ":" + ulongToString(static_cast<unsigned long>(record.bay));
        record.missing = true;
        modules.push_back(record);
    }
    return true;
}

// Shared by the firmware and the missing-module queries, so a change here affects both.
zvm::_qvzvm__showEnclosure enclosureRequest(int enclosure)
{
    zvm::_qvzvm__showEnclosure request;
    // Enclosure number 1 becomes the id "enc1".
    request.id = formatText("enc%d", enclosure);
    request.toDepth = 4;
    request.showInformation = true;
    request.showConfig = false;
    request.showStatus = false;
    return request;
}

} // namespace

// The flag is only ever set to true here. The caller must set it to false first, because a
// compatible module, an unknown bay and a failure all leave it as it was.
int fw_zvm_get_FirmwareIncompatibleStatus(const std::string& address, const std::string& user,
                                          int enclosure, int bay, bool& incompatible,
                                          SecureBuffer password)
{
    zvm::_qvzvm__showEnclosure request = enclosureRequest(enclosure);
    zvm::_qvzvm__showEnclosureResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showEnclosure, request, response,
        [&response, bay, &incompatible] {
            if (response.enclosure == nullptr || response.enclosure->enetModules == nullptr) {
                TAVU_LOG("The soap call response for showEnclosure has invalid pointer");
                return 1;
            }
            for (const auto* module : response.enclosure->enetModules->item) {
                // Each entry reached is checked before its bay is compared, so a bad entry ahead
                // of the wanted bay fails the query, while one after the match is not reached.
                if (module == nullptr || module->info == nullptr) {
                    TAVU_LOG("The soap call response for showEnclosure has invalid info Pointer");
                    return 1;
                }
                // Bay and status must both match. A module in the wanted bay with another status
                // does not stop the loop; the scan then runs to the end and returns 0 with the
                // flag unchanged.
                if (module->info->bay == bay &&
                    static_cast<int>(module->zvOperationalStatus) == kStatusIncompatible) {
                    incompatible = true;
                    break;
                }
            }
            return 0;
        });
}

// Both outputs are written only when the response carries an interconnects record; otherwise they
// keep the caller's values, so check the return value first.
int fw_zvm_get_StackingLinks(bool& redundancyOk, const std::string& address,
                             const std::string& user, bool& connectionOk, SecureBuffer password)
{
    zvm::_qvzvm__showEnetInterConnectLinks request;
    zvm::_qvzvm__showEnetInterConnectLinksResponse response;
    return zvmSessionCall(address, user, password,
                          zvm::soap_call___qvzvm__showEnetInterConnectLinks, request, response,
                          [&response, &redundancyOk, &connectionOk] {
                              if (response.interconnects == nullptr) {
                                  TAVU_LOG("Failed to get the Stacking Links");
                                  return 1;
                              }
                              connectionOk = response.connectionStatusOk;
                              TAVU_LOG(connectionOk ? "Domain has Proper Stacking Connection"
                                                    : "Domain has Failed Stacking Connection");
                              redundancyOk = response.redundancyStatusOk;
                              TAVU_LOG(redundancyOk ? "Domain has Proper Stacking Redundancy"
                                                    : "Domain has Failed Stacking Redundancy");
                              return 0;
                          });
}

// Collects the missing modules of the Ethernet list as well as the Fibre Channel list, and appends
// them to whatever the caller's vector already holds.
int fw_zvm_get_FcModules(const std::string& address, const std::string& user, int enclosure,
                         std::vector<ZvmModuleInfo>& modules, SecureBuffer password)
{
    if (address.empty()) {
        return 4; // nothing is sent to an endpoint without a host
    }
    zvm::_qvzvm__showEnclosure request = enclosureRequest(enclosure);
    zvm::_qvzvm__showEnclosureResponse response;
    return zvmSessionCall(
        address, user, password, zvm::soap_call___qvzvm__showEnclosure, request, response,
        [&response, &modules] {
            const auto* found = response.enclosure;
            // The Ethernet list is required, while the Fibre Channel list may be absent, as
            // handled below.
            if (found == nullptr || found->enetModules == nullptr) {
                TAVU_LOG("The soap call response for showEnclosure has invalid pointer");
                return 1;
            }
            // An enclosure without an info record is not a failure: the serial number is then
            // empty and a module in bay 3 gets the id ":3".
            const std::string serial =
                found->info == nullptr ? std::string() : found->info->productSerialNumber.c_str();
            // The outcome is kept rather than returned, so the Fibre Channel list is still read
            // when an Ethernet entry was unreadable.
            int result = appendMissing(found->enetModules->item, serial, modules) ? 0 : 1;
            // An absent list leaves the Ethernet result as it is; only an unreadable entry in a
            // present list turns it into 1.
            if (found->fcModules == nullptr) {
                TAVU_LOG("There are no ZV FC modules in the domain");
            } else if (!appendMissing(found->fcModules->item, serial, modules)) {
                result = 1;
            }
            return result;
        });
}
