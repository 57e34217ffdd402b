// Domain-wide module and server queries through showManagedObjects.
#include "StringUtil.h"
#include "ZvmCall.h"
#include "zvmH.h"

namespace {

// Held as int because the status fields are cast to int before they are compared.
constexpr int kStatusMissing = zvm::qvzvd__OperationalStatus__MISSING;
constexpr int kManagedNormal = zvm::qvzvd__ManagedStatus__NORMAL;
constexpr const char* kInvalidPointer =
    "The soap call response for ManagedObject has invalid pointer";
constexpr const char* kInvalidInfo =
    "The soap call response for ManagedObject has invalid info Pointer";

using Response = zvm::_qvzvd__showManagedObjectsResponse;

// Bits that choose which lists a query asks for. SHOW_ENCLOSURES | SHOW_ENET_MODULES |
// SHOW_FC_MODULES is 2 + 4 + 8 = 14, so the test against bit 1 in managedRequest leaves
// showServers false.
enum ShowFlag : unsigned {
    SHOW_SERVERS = 1U << 0,
    SHOW_ENCLOSURES = 1U << 1,
    SHOW_ENET_MODULES = 1U << 2,
    SHOW_FC_MODULES = 1U << 3,
};

// Every show flag is set explicitly, the named ones true.
zvm::_qvzvd__showManagedObjects managedRequest(const char* fwMode, unsigned show)
{
    zvm::_qvzvd__showManagedObjects request;
    request.id.clear();
    request.idType = zvm::qvzvd__MatchByIdType__MatchById;
    request.depth = 1;
    request.returnAsXml = false;
    // The FIPS query passes "4.30" here; the other queries name no mode.
    request.fwMode = fwMode;
    request.logFileName.clear();
    request.logFileLength = 0;
    request.showServers = (show & SHOW_SERVERS) != 0;
    request.showEnclosures = (show & SHOW_ENCLOSURES) != 0;
    request.showEnetZvModuleG1s = (show & SHOW_ENET_MODULES) != 0;
    request.showFcZvModuleG1s = (show & SHOW_FC_MODULES) != 0;
    return request; // the other 21 flags keep their default, false
}

// The serial number of the enclosure a module names; the last match wins.
// False when the list holds an unreadable element.
bool enclosureSerial(const Response& response, const std::string& enclosureId, std::string& serial)
{
    // Relies on bothPasses having checked managedObjects; it must not be called on a response that
    // lacks it.
    const auto* enclosures = response.managedObjects->enclosures;
    if (enclosures == nullptr) {
        return true; // no list: no match, an empty serial number
    }
    for (const auto* enclosure : enclosures->enclosure) {
        // A null element ends the search, but a serial number matched before it stays in the
        // output.
        if (enclosure == nullptr) {
            TAVU_LOG("The soap call response for ManagedObject has invalid Pointer");
            return false;
        }
        // Ids are compared without regard to case. There is no break after a match, so unreadable
        // elements further down the list are still noticed.
        if (equalsIgnoreCase(enclosure->id, enclosureId)) {
            serial = enclosure->serialNumber.c_str();
        }
    }
    return true;
}

// A module without common attributes counts as present: missingPass leaves it out and fipsPass
// reports it.
template <typename Module> bool moduleMissing(const Module& module)
{
    return module.commonAttrs != nullptr &&
           static_cast<int>(module.commonAttrs->zvOperationalStatus) == kStatusMissing;
}

// Appends a record per missing module; returns 1 when an entry could not be
// read (the pass then ends), else 0.
template <typename Module>
int missingPass(const Response& response, const std::vector<Module*>& list,
                std::vector<ZvmModuleInfo>& modules)
{
    int result = 0;
    for (const Module* module : list) {
        // Readability is checked before the status, so a bad entry ends the pass even if its
        // module is present. Records appended from earlier entries stay in the caller's list.
        if (module == nullptr || module->commonIoModuleAttrs == nullptr ||
            !zvmValidBay(module->commonIoModuleAttrs->bay)) {
            TAVU_LOG("%s", kInvalidInfo);
            return 1;
        }
        if (!moduleMissing(*module)) {
            continue;
        }
        const auto& attrs = *module->commonIoModuleAttrs;
        ZvmModuleInfo record;
        record.bay = attrs.bay;
        record.enclosureId = attrs.enclosureId.c_str();
        record.partNumber = attrs.partNumber.c_str();
        record.productName = attrs.productName.c_str();
        record.firmwareVersion = attrs.fwRev.c_str();
        // A failed lookup marks the pass as failed but keeps the record, with whatever serial
        // number was found up to then.
        if (!enclosureSerial(response, record.enclosureId, record.enclosureSerial)) {
            result = 1;
        }
        // Must follow the serial lookup, because the id is built from its result. Serial "ABC" and
        // bay 3 give "ABC:3"; with no matching enclosure the id is just ":3".
        record.moduleId =
            record.enclosureSerial + ":" + ulongToString(static_cast<unsigned long>(record.bay));
        record.missing = true;
        modules.push_back(record);
    }
    return result;
}

// The counterpart of missingPass: it skips missing modules and records the FIPS setting of the
// others, with the same return values.
template <typename Module>
int fipsPass(const Response& response, const std::vector<Module*>& list,
             std::vector<ZvmModuleFips>& modules)
{
    int result = 0;
    for (const Module* module : list) {
        // isFipsConfigured is a pointer and is dereferenced below, so an entry without it counts
        // as unreadable. This check also comes before the missing test, so it applies to missing
        // modules too.
        if (module == nullptr || module->commonIoModuleAttrs == nullptr ||
            module->commonIoModuleAttrs->isFipsConfigured == nullptr ||
            !zvmValidBay(module->commonIoModuleAttrs->bay)) {
            TAVU_LOG("%s", kInvalidInfo);
            return 1;
        }
        if (moduleMissing(*module)) {
            continue;
        }
        ZvmModuleFips record;
        record.bay = module->commonIoModuleAttrs->bay;
        record.fipsConfigured = *module->commonIoModuleAttrs->isFipsConfigured;
        if (!enclosureSerial(response, module->commonIoModuleAttrs->enclosureId.c_str(),
                             record.enclosureSerial)) {
            result = 1;
        }
        modules.push_back(record);
    }
    return result;
}

// Runs `pass` over the Ethernet, then the Fibre Channel modules.
template <typename Pass> int bothPasses(const Response& response, Pass pass)
{
    const auto* objects = response.managedObjects;
    // The Ethernet list is required: without it the Fibre Channel list is not looked at either.
    if (objects == nullptr || objects->enetZvModuleG1s == nullptr) {
        TAVU_LOG("%s", kInvalidPointer);
        return 1;
    }
    int result = pass(objects->enetZvModuleG1s->module);
    // A response without a Fibre Channel list is logged but not counted as a failure; the Ethernet
    // result stands.
    if (objects->fcZvModuleG1s == nullptr) {
        TAVU_LOG("%s", kInvalidPointer);
    } else if (pass(objects->fcZvModuleG1s->module) != 0) {
        result = 1;
    }
    return result;
}

} // namespace

// Appends to the caller's list without clearing it, so records from an earlier call stay in front.
// On a failure in one of the passes the list may already hold some records.
int fw_zvm_get_ManagedModules(const std::string& address, const std::string& user,
                              std::vector<ZvmModuleInfo>& modules, SecureBuffer password)
{
    if (address.empty()) {
        return 4; // nothing is sent to an endpoint without a host
    }
    // Enclosures are requested along with the modules because the serial number in each record
    // comes from the enclosure list.
    auto request = managedRequest("", SHOW_ENCLOSURES | SHOW_ENET_MODULES | SHOW_FC_MODULES);
    Response response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__showManagedObjects,
                          request, response, [&response, &modules] {
                              return bothPasses(response, [&response, &modules](const auto& list) {
                                  return missingPass(response, list, modules);
                              });
                          });
}

// Works like fw_zvm_get_ManagedModules, but with fipsPass, so the list receives the modules that
// are not missing.
int fw_zvm_get_ModuleFipsModes(const std::string& address, const std::string& user,
                               std::vector<ZvmModuleFips>& modules, SecureBuffer password)
{
    if (address.empty()) {
        return 4;
    }
    auto request = managedRequest("4.30", SHOW_ENCLOSURES | SHOW_ENET_MODULES | SHOW_FC_MODULES);
    Response response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__showManagedObjects,
                          request, response, [&response, &modules] {
                              return bothPasses(response, [&response, &modules](const auto& list) {
                                  return fipsPass(response, list, modules);
                              });
                          });
}

int fw_zvm_get_ServerPowerStatus(const std::string& address, const std::string& user, bool& anyOn,
                                 SecureBuffer password)
{
    // Set before the address check, so the early return also leaves a defined value.
    anyOn = false;
    if (address.empty()) {
        return 4;
    }
    auto request = managedRequest("", SHOW_SERVERS | SHOW_ENCLOSURES);
    Response response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__showManagedObjects,
                          request, response, [&response, &anyOn] {
                              const auto* objects = response.managedObjects;
                              if (objects == nullptr || objects->servers == nullptr) {
                                  TAVU_LOG("%s", kInvalidPointer);
                                  return 1;
                              }
                              // One running server settles the answer, so entries after it are not
                              // examined. For the states "Off", "On" and then a null entry, the
                              // result is 0 with anyOn true; with the null entry first it is 1
                              // with anyOn false.
                              for (const auto* server : objects->servers->server) {
                                  if (server == nullptr) {
                                      TAVU_LOG("%s", kInvalidPointer);
                                      return 1;
                                  }
                                  if (equalsIgnoreCase(server->powerState, "ON")) {
                                      anyOn = true;
                                      break;
                                  }
                              }
                              return 0;
                          });
}

int fw_zvm_get_ModuleManagedStatus(bool& allNormal, const std::string& address,
                                   const std::string& user, bool oddBaysOnly, SecureBuffer password)
{
    // Starts true and is cleared by the first module that is not normal. It therefore also stays
    // true for an empty address, an unusable response or an empty module list, and callers must
    // look at the return value before they use it.
    allNormal = true;
    if (address.empty()) {
        return 4;
    }
    // No enclosures are requested, since this query reports no serial numbers.
    auto request = managedRequest("", SHOW_ENET_MODULES);
    Response response;
    return zvmSessionCall(address, user, password, zvm::soap_call___qvzvm__showManagedObjects,
                          request, response, [&response, &allNormal, oddBaysOnly] {
                              const auto* objects = response.managedObjects;
                              if (objects == nullptr || objects->enetZvModuleG1s == nullptr) {
                                  TAVU_LOG("%s", kInvalidPointer);
                                  return 1;
                              }
                              for (const auto* module : objects->enetZvModuleG1s->module) {
                                  // Applied before the bay filter, so an unreadable entry fails
                                  // the query even when oddBaysOnly would have skipped its bay.
                                  if (module == nullptr || module->commonIoModuleAttrs == nullptr ||
                                      module->commonAttrs == nullptr ||
                                      !zvmValidBay(module->commonIoModuleAttrs->bay)) {
                                      TAVU_LOG("%s", kInvalidInfo);
                                      return 1;
                                  }
                                  // With oddBaysOnly, bay 2 is skipped because 2 % 2 is 0, while
                                  // bays 1 and 3 are checked.
                                  if (oddBaysOnly && module->commonIoModuleAttrs->bay % 2 == 0) {
                                      continue;
                                  }
                                  if (static_cast<int>(module->commonAttrs->managedStatus) !=
                                      kManagedNormal) {
                                      allNormal = false;
                                      break;
                                  }
                              }
                              return 0;
                          });
}
