/*
 * Turns the simulator's plain records into the generated SOAP reply elements, and turns the bay
 * selections and access levels of requests back into plain values. Each fill function writes into
 * an element that its caller owns, and passes the soap context to the helpers that make the texts
 * and arrays the element points to. Enumeration texts become wire numbers through the tables in
 * enums, while aclText goes the other way, from number to text. Members that the records do not
 * supply get fixed values, mostly healthy states or empty texts. Nothing is kept from one call to
 * the next.
 */
#include "BaywardReplies.h"

#include "Enumerations.h"
#include "ServerSkeleton.h"
#include "soapH.h"

namespace tavu::sim::soap_glue {
namespace {

xsd__boolean flag(bool value)
{
    return value ? true_ : false_;
}

// The wire value of an enumeration text of the state; texts are validated
// when the state is read, so an unlisted one cannot occur.
template <typename Enum>
Enum wireValue(const std::vector<std::string>& table, const std::string& value)
{
    // A negative number from valueOf becomes 0 before the cast, so no negative enumeration value
    // leaves this function.
    const int number = enums::valueOf(table, value);
    return static_cast<Enum>(number < 0 ? 0 : number);
}

void fillDiagnostics(_qvbw__diagnosticChecks& out)
{
    // Every check passed: the program reads none of them, and a healthy
    // enclosure is the default a test starts from.
    for (qvbw__diagnosticStatus* check :
         {&out.internalDataError, &out.managementProcessorError, &out.thermalWarning,
          &out.thermalDanger, &out.ioConfigurationError, &out.devicePowerRequestError,
          &out.insufficientCooling, &out.deviceLocationError, &out.deviceFailure,
          &out.deviceDegraded, &out.acFailure, &out.i2cBuses, &out.redundancy}) {
        *check = static_cast<qvbw__diagnosticStatus>(2); // NO_ERROR
    }
}

// Record is a template parameter because the blade-side and tray-side replies are unrelated
// generated types that merely share the members __sizeExtraData and extraData.
template <typename Record>
void fillExtraData(soap* s, const std::vector<ExtraData>& entries, Record& out)
{
    // The count and the array must describe the same number of entries, since a generated array is
    // written out by its count alone.
    out.__sizeExtraData = static_cast<int>(entries.size());
    out.extraData = allocate<_qvbw__extraData>(s, entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.extraData[i].__item = text(s, entries[i].text);
        out.extraData[i].name = text(s, entries[i].name);
    }
}

// Gives plain texts the entry type that fillExtraData takes, so a bay's texts and a module's
// entries go through the same template. Order and duplicates are kept.
std::vector<ExtraData> unnamed(const std::vector<std::string>& texts)
{
    std::vector<ExtraData> out;
    for (const std::string& value : texts) {
        out.push_back(ExtraData{"", value});
    }
    return out;
}

std::vector<std::pair<int, bool>> readBays(int count, const _qvbw__bayAccess* bays)
{
    std::vector<std::pair<int, bool>> out;
    // The null test sits in the loop condition, so a positive count with no array yields an empty
    // list, as does a count of zero or less.
    for (int i = 0; i < count && bays != nullptr; ++i) {
        // Only true_ grants access; a bay sent with any other value stays in the list as false.
        // Bay numbers are not range-checked here.
        out.emplace_back(bays[i].bayNumber, bays[i].access == true_);
    }
    return out;
}

} // namespace

void fillInterfaceInfo(soap* s, const InterfaceInfo& info, _qvbw__soapInterfaceInfo& out)
{
    out.version = text(s, info.version);
    out.manufacturer = text(s, info.manufacturer);
    out.name = text(s, info.name);
    // A constant and not the build's own time, so the reply is the same from one build to the
    // next.
    out.compiledDateTime = text(s, "2026-01-01T00:00:00Z");
    out.credits = text(s, info.credits);
}

void fillEnclosureInfo(soap* s, const Enclosure& enclosure, _qvbw__enclosureInfo& out)
{
    out.rackName = text(s, enclosure.rackName);
    out.enclosureName = text(s, enclosure.enclosureName);
    out.hwVersion = text(s, enclosure.hwVersion);
    // The same 16 is the length of the blade list in fillUserInfo; change both together, or the
    // enclosure and its users will disagree on the number of bays.
    out.bladeBays = 16;
    out.interconnectTrayBays = static_cast<xsd__byte>(enclosure.interconnectTrayBays);
    out.bwBays = 2;
    out.name = text(s, enclosure.productName);
    out.partNumber = text(s, enclosure.partNumber);
    out.serialNumber = text(s, enclosure.serialNumber);
    out.uuid = text(s, enclosure.uuid);
    // The loop runs over the addresses of the members, so each pointer in the element itself is
    // set. A member added to the element needs an entry here or a value of its own.
    for (char** empty :
         {&out.assetTag, &out.chassisSparePartNumber, &out.interposerManufacturer,
          &out.interposerName, &out.interposerPartNumber, &out.interposerSerialNumber, &out.pduType,
          &out.pduPartNumber, &out.pduSparePartNumber}) {
        *empty = text(s, "");
    }
    out.manufacturer = text(s, "Zevrin");
}

void fillBwInfo(soap* s, const BwBay& bay, bool youAreHere, _qvbw__bwInfo& out)
{
    out.bayNumber = static_cast<xsd__byte>(bay.bay);
    out.youAreHere = flag(youAreHere);
    out.name = text(s, "Bayward");
    out.fwVersion = text(s, bay.fwVersion);
    for (char** empty : {&out.partNumber, &out.sparePartNumber, &out.serialNumber, &out.uuid,
                         &out.assetTag, &out.hwVersion}) {
        *empty = text(s, "");
    }
    out.manufacturer = text(s, "Zevrin");
}

void fillBwStatus(soap* s, const BwBay& bay, _qvbw__bwStatus& out)
{
    out.bayNumber = static_cast<xsd__byte>(bay.bay);
    // The name is derived from the bay number, so bay 2 is called "Bayward 2".
    out.bwName = text(s, "Bayward " + std::to_string(bay.bay));
    out.bwRole = static_cast<qvbw__bwRole>(enums::valueOf(enums::bwRole(), bay.role));
    out.operationalStatus = static_cast<qvbw__opStatus>(2); // OP_STATUS_OK
    out.uid = static_cast<qvbw__uidStatus>(3);              // UID_OFF
    out.bwRedundancy = true_;
    fillDiagnostics(out.diagnosticChecks);
}

void fillBwNetworkInfo(soap* s, const BwBay& bay, _qvbw__bwNetworkInfo& out)
{
    out.bayNumber = static_cast<xsd__byte>(bay.bay);
    out.macAddress = text(s, bay.macAddress);
    out.ipAddress = text(s, bay.address);
    out.netmask = text(s, "255.255.255.255");
    out.gateway = text(s, "");
    out.elinkIpAddress = text(s, "");
    // The link state follows from the address alone: a bay without an address reports its link as
    // down.
    out.linkActive = flag(!bay.address.empty());
    fillExtraData(s, unnamed(bay.extraData), out);
}

void fillVlanInfo(soap* s, bool enabled, const std::vector<std::uint16_t>& ports,
                  _qvbw__vlanInfo& out)
{
    // This member takes a plain 1 or 0, not the xsd__boolean that flag gives.
    out.vlanEnable = enabled ? 1 : 0;
    out.portArray.__sizePort = static_cast<int>(ports.size());
    out.portArray.port = allocate<_qvbw__vlanPort>(s, ports.size());
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // The array index is only the position in the list. Ports {1, 20} give a size of 2 and the
        // VLAN ids 1 and 20, in that order.
        out.portArray.port[i].portVlanId = ports[i];
    }
}

// Everything here is a number or an enumeration, so nothing has to be allocated from the context.
// The bay comes as an argument and is not read from the status record.
void fillTrayStatus(soap* s, int bay, const TrayStatus& status, _qvbw__interconnectTrayStatus& out)
{
    (void)s;
    out.bayNumber = static_cast<xsd__byte>(bay);
    out.operationalStatus = wireValue<qvbw__opStatus>(enums::opStatus(), status.operationalStatus);
    out.presence = wireValue<qvbw__presence>(enums::presence(), status.presence);
    out.thermal = static_cast<qvbw__sensorStatus>(2); // SENSOR_STATUS_OK
    out.uid = static_cast<qvbw__uidStatus>(3);        // UID_OFF
    out.powered = wireValue<qvbw__power>(enums::power(), status.power);
    fillDiagnostics(out.diagnosticChecks);
}

void fillTrayInfo(soap* s, int bay, const Module& module, _qvbw__interconnectTrayInfo& out)
{
    out.bayNumber = static_cast<xsd__byte>(bay);
    out.interconnectTrayType =
        wireValue<qvbw__interconnectTrayType>(enums::interconnectTrayType(), module.trayType);
    out.width = 1;
    // A module without a name gets no manufacturer either, so an unnamed record does not look like
    // a fitted product.
    out.manufacturer = text(s, module.name.empty() ? "" : "Zevrin");
    out.name = text(s, module.name);
    out.partNumber = text(s, module.partNumber);
    out.serialNumber = text(s, module.serialNumber);
    out.sparePartNumber = text(s, "");
    out.userAssignedName = text(s, "");
    out.inBandIpAddress = text(s, module.address);
    // An empty address must give an empty text, as the scheme and slash alone would form a URL
    // with no host.
    out.urlToMgmt = text(s, module.address.empty() ? "" : "https://" + module.address + "/");
    fillExtraData(s, module.extraData, out);
}

void fillUserInfo(soap* s, const BwUser& user, _qvbw__userInfo& out)
{
    out.username = text(s, user.name);
    out.fullname = text(s, user.fullName);
    out.contactInfo = text(s, user.contactInfo);
    out.isEnabled = flag(user.enabled);
    out.acl = wireValue<qvbw__userAcl>(enums::userAcl(), user.acl);
    out.bayPermissions.bwAccess = flag(user.bwAccess);
    // Writes one item for each bay from 1 to maximum, granted or not, so that a missing right
    // shows as false and not as a gap. With granted {1, 3} and a maximum of 16, items 0 and 2 are
    // true and the other 14 are false. The size and pointer are references, so one lambda fills
    // both generated list types.
    const auto fill = [s](const std::vector<int>& granted, int maximum, int& size,
                          _qvbw__bayAccess*& items) {
        size = maximum;
        items = allocate<_qvbw__bayAccess>(s, static_cast<std::size_t>(maximum));
        for (int bay = 1; bay <= maximum; ++bay) {
            items[bay - 1].bayNumber = static_cast<xsd__byte>(bay);
            // The search needs the granted bays in ascending order; in an unsorted list it can
            // miss a bay that is there.
            items[bay - 1].access = flag(std::binary_search(granted.begin(), granted.end(), bay));
        }
    };
    fill(user.bladeBays, 16, out.bayPermissions.bladeBays.__sizeBlade,
         out.bayPermissions.bladeBays.blade);
    fill(user.interconnectBays, kMaxInterconnectBays,
         out.bayPermissions.interconnectTrayBays.__sizeInterconnectTray,
         out.bayPermissions.interconnectTrayBays.interconnectTray);
}

std::string aclText(int acl)
{
    const auto& table = enums::userAcl();
    // The sign is tested before the cast to an unsigned index, so -1 gives the text "-1" and does
    // not wrap to a huge index.
    return acl >= 0 && acl < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(acl)]
                                                            : std::to_string(acl);
}

BaySelection readBaySelection(const _qvbw__enclosureBaysSelection& bays)
{
    BaySelection out;
    out.bwAccess = bays.bwAccess == true_;
    out.bladeBays = readBays(bays.bladeBays.__sizeBlade, bays.bladeBays.blade);
    out.interconnectBays = readBays(bays.interconnectTrayBays.__sizeInterconnectTray,
                                    bays.interconnectTrayBays.interconnectTray);
    return out;
}

nlohmann::json toJson(const BaySelection& bays)
{
    const auto list = [](const std::vector<std::pair<int, bool>>& entries) {
        // Starting from an explicit array makes an empty list come out as [] where a default json
        // value would be null.
        nlohmann::json out = nlohmann::json::array();
        for (const auto& [bay, access] : entries) {
            out.push_back({{"bayNumber", bay}, {"access", access}});
        }
        return out;
    };
    // The keys are the wire names of the request, so the member interconnectBays appears as
    // interconnectTrayBays.
    return nlohmann::json{{"bwAccess", bays.bwAccess},
                          {"bladeBays", list(bays.bladeBays)},
                          {"interconnectTrayBays", list(bays.interconnectBays)}};
}

} // namespace tavu::sim::soap_glue
