// The resource-domain types keep the place the peer's catalogue gives them: the generator numbers
// classes in declaration order, so the n-th type of the range must have the id of the first plus
// n - 1, and the range must sit between the resource-model operation elements and the
// resource-domain operation elements without a gap.

#include "zvmH.h"

#include <gtest/gtest.h>
#include <vector>

namespace resource_domain_catalogue_test {
namespace {

// One entry of the catalogue table. Its index in the table is the expected position, so the struct
// needs to carry only the actual id and a name for messages.
struct Placed {
    const char* name;
    // Kept signed and wide, so that the offset arithmetic below stays in one type.
    long id;
};

// Builds an entry from a class name: CLASS(qvzvd__FcFabric) becomes a Placed holding the text
// "qvzvd__FcFabric" and the id reported by a temporary zvm::qvzvd__FcFabric. The class must
// therefore be default constructible, and a misspelled or removed one stops the build instead of
// failing the test. The macro is undefined again right after the table.
#define CLASS(cls)                                                                                 \
    Placed                                                                                         \
    {                                                                                              \
#cls, zvm::cls().soap_type()                                                               \
    }

// Three checks together fix the position of each type: the first id follows the last
// resource-model operation element, the last id precedes the first resource-domain operation
// element, and the loop ties every id between them to its index. If getPortMirrorResponse had id
// 1000, the types would take 1001 to 1155 and setZvXmlBaseConfiguration 1156.
TEST(ZvmResourceDomainCatalogue, TypesFollowTheCatalogueWithoutGaps)
{
    // The order of this list is the expectation itself, so it must not be sorted or grouped. Some
    // arrays come before their element type, as ArrayOfFcPortConfig does before FcPortConfig, and
    // others after it, as ArrayOfFcFabric does after FcFabric. A type added to the catalogue has
    // to be entered at its declared position, and the count below raised with it.
    const std::vector<Placed> types = {
        CLASS(qvzvd__CommonLogicalAttributes),
        CLASS(qvzvd__FcModulePort),
        CLASS(qvzvd__ArrayOfFcModulePort),
        CLASS(qvzvd__FcLogicalPort),
        CLASS(qvzvd__ArrayOfFcLogicalPort),
        CLASS(qvzvd__FcFabric),
        CLASS(qvzvd__ArrayOfFcFabric),
        CLASS(qvzvd__ArrayOfZvObjectType),
        CLASS(qvzvd__UserAccessPermissions),
        CLASS(qvzvd__UserConfig),
        CLASS(qvzvd__ArrayOfUserConfig),
        CLASS(qvzvd__ArrayOfFcPortConfig),
        CLASS(qvzvd__FcPortConfig),
        CLASS(qvzvd__FcLogicalPortConfig),
        CLASS(qvzvd__ArrayOfFcLogicalPortConfig),
        CLASS(qvzvd__FcFabricConfig),
        CLASS(qvzvd__ArrayOfFcFabricConfig),
        CLASS(qvzvd__FcCommonConfig),
        CLASS(qvzvd__FcCommonUniqueConfig),
        CLASS(qvzvd__EnetCommonConfig),
        CLASS(qvzvd__DomainCommonConfig),
        CLASS(qvzvd__EnetCommonUniqueConfig),
        CLASS(qvzvd__EnetUplinkSetConfig),
        CLASS(qvzvd__ArrayOfEnetUplinkSetConfig),
        CLASS(qvzvd__EnetNetworkConfig),
        CLASS(qvzvd__SharedEnetNetworkConfig),
        CLASS(qvzvd__ArrayOfEnetPortConfig),
        CLASS(qvzvd__EnetPortConfig),
        CLASS(qvzvd__ArrayOfHwAddress),
        CLASS(qvzvd__vNetVlanPair),
        CLASS(qvzvd__ArrayOfvNetVlanPairs),
        CLASS(qvzvd__SharedServerDownlinks),
        CLASS(qvzvd__EnetZvProfileConnectionConfig),
        CLASS(qvzvd__ArrayOfEnetZvProfileConnectionConfig),
        CLASS(qvzvd__ServerZvProfileConfig),
        CLASS(qvzvd__ArrayOfServerZvProfileConfig),
        CLASS(qvzvd__FcZvProfileConnectionConfig),
        CLASS(qvzvd__ArrayOfFcZvProfileConnectionConfig),
        CLASS(qvzvd__RemoteLogConfig),
        CLASS(qvzvd__ArrayOfRemoteLogConfig),
        CLASS(qvzvd__CommonIOModuleConfig),
        CLASS(qvzvd__ArrayOfCommonIOModuleConfig),
        CLASS(qvzvd__CommonUniqueConfig),
        CLASS(qvzvd__DomainUniqueConfig),
        CLASS(qvzvd__TrapConfig),
        CLASS(qvzvd__ArrayOfTrapConfig),
        CLASS(qvzvd__SnmpConfig),
        CLASS(qvzvd__ArrayOfSharedEnetNetworkConfig),
        CLASS(qvzvd__ArrayOfEnetNetworkConfig),
        CLASS(qvzvd__HwAddressPool),
        CLASS(qvzvd__ArrayOfHwAddressPool),
        CLASS(qvzvd__DomainConfig),
        CLASS(qvzvd__DomainProfilesConfig),
        CLASS(qvzvd__DomainUsersConfig),
        CLASS(qvzvd__DomainBaseConfig),
        CLASS(qvzvd__LDAPConfig),
        CLASS(qvzvd__RADIUSConfig),
        CLASS(qvzvd__TACACSConfig),
        CLASS(qvzvd__LDAPGroup),
        CLASS(qvzvd__ArrayOfLDAPGroups),
        CLASS(qvzvd__OperationConfig),
        CLASS(qvzvd__ArrayOfOperationConfig),
        CLASS(qvzvd__RoleOperationConfig),
        CLASS(qvzvd__ArrayOfRoleOperationConfigs),
        CLASS(qvzvd__ArrayOfRoleConfigs),
        CLASS(qvzvd__ArrayOfRADIUSGroups),
        CLASS(qvzvd__RADIUSGroup),
        CLASS(qvzvd__StrongPasswordConfig),
        CLASS(qvzvd__RoleConfig),
        CLASS(qvzvd__ArrayOfCertificateConfig),
        CLASS(qvzvd__AccessConfig),
        CLASS(qvzvd__ZvEvent),
        CLASS(qvzvd__ArrayOfZvEvents),
        CLASS(qvzvd__EnetServerPort),
        CLASS(qvzvd__ArrayOfEnetServerPort),
        CLASS(qvzvd__FcServerPort),
        CLASS(qvzvd__ArrayOfFcServerPort),
        CLASS(qvzvd__DeviceBay),
        CLASS(qvzvd__PhysicalServer),
        CLASS(qvzvd__ArrayOfPhysicalServer),
        CLASS(qvzvd__Enclosure),
        CLASS(qvzvd__ArrayOfEnclosure),
        CLASS(qvzvd__ArrayOfDeviceBay),
        CLASS(qvzvd__ConfigurationObjectStatus),
        CLASS(qvzvd__ArrayOfConfigurationObjectStatus),
        CLASS(qvzvd__ArrayOfObjectId),
        CLASS(qvzvd__LastConfigurationUpdate),
        CLASS(qvzvd__DomainStatus),
        CLASS(qvzvd__userPermissions),
        CLASS(qvzvd__userInfo),
        CLASS(qvzvd__iSCSIBootVolConfig),
        CLASS(qvzvd__NetworkAddress),
        CLASS(qvzvd__TargetNetworkAddress),
        CLASS(qvzvd__AuthenticationConfig),
        CLASS(qvzvd__iSCSIBootConfig),
        CLASS(qvzvd__iSCSIInitiatorConfig),
        CLASS(qvzvd__iSCSIBootParam),
        CLASS(qvzvd__iSCSIZvProfileConnectionConfig),
        CLASS(qvzvd__ArrayOfiSCSIZvProfileConnectionConfig),
        CLASS(qvzvd__FcPhysicalPortMapping),
        CLASS(qvzvd__ArrayOfFCoEZvProfileConnection),
        CLASS(qvzvd__iSCSIZvProfileConnection),
        CLASS(qvzvd__ArrayOfiSCSIZvProfileConnection),
        CLASS(qvzvd__FcBootTargetConfig),
        CLASS(qvzvd__FcInitiatorConfig),
        CLASS(qvzvd__FcInitiatorStatus),
        CLASS(qvzvd__FCoEZvProfileConnectionConfig),
        CLASS(qvzvd__FCoEZvProfileConnection),
        CLASS(qvzvd__FcZvProfileConnection),
        CLASS(qvzvd__ArrayOfFcZvProfileConnection),
        CLASS(qvzvd__EnetZvProfileConnection),
        CLASS(qvzvd__ArrayOfEnetZvProfileConnection),
        CLASS(qvzvd__ServerZvProfile),
        CLASS(qvzvd__ArrayOfServerZvProfile),
        CLASS(qvzvd__NetworkAccessGroup),
        CLASS(qvzvd__ArrayOfNetworkAccessGroup),
        CLASS(qvzvd__NetworkAccessGroupConfig),
        CLASS(qvzvd__ArrayOfNetworkAccessGroupConfig),
        CLASS(qvzvd__EnetNetworkInformation),
        CLASS(qvzvd__VirtualIdSettings),
        CLASS(qvzvd__ProfileUniqueConfig),
        CLASS(qvzvd__ProfileUniqueInformation),
        CLASS(qvzvd__FcUniqueInformation),
        CLASS(qvzvd__EnetUniqueInformation),
        CLASS(qvzvd__DomainUniqueInformation),
        CLASS(qvzvd__EnetModuleUplinkSet),
        CLASS(qvzvd__ArrayOfEnetModuleUplinkSet),
        CLASS(qvzvd__CommonEnetNetworkAttributes),
        CLASS(qvzvd__EnetNetwork),
        CLASS(qvzvd__TextLogFile),
        CLASS(qvzvd__SharedEnetNetwork),
        CLASS(qvzvd__ArrayOfSharedEnetNetwork),
        CLASS(qvzvd__ArrayOfEnetNetwork),
        CLASS(qvzvd__UnknownModule),
        CLASS(qvzvd__ArrayOfUnknownModule),
        CLASS(qvzvd__DccInformation),
        CLASS(qvzvd__DcBxInformation),
        CLASS(qvzvd__PhysicalPortMapping),
        CLASS(qvzvd__BayGroupOrdering),
        CLASS(qvzvd__ArrayOfBayGroupOrdering),
        CLASS(qvzvd__FcBayGroup),
        CLASS(qvzvd__FcSlice),
        CLASS(qvzvd__FcAttributes),
        CLASS(qvzvd__CommonIoModuleAttributes),
        CLASS(qvzvd__CommonPhysicalAttributes),
        CLASS(qvzvd__EnetZvModuleG1),
        CLASS(qvzvd__FcZvModuleG1),
        CLASS(qvzvd__ArrayOfFcZvModuleG1),
        CLASS(qvzvd__ArrayOfEnetZvModuleG1),
        CLASS(qvzvd__ArrayOfFcBayGroups),
        CLASS(qvzvd__ArrayOfFcSlices),
        CLASS(qvzvd__EnetModulePort),
        CLASS(qvzvd__ArrayOfEnetModulePort),
        CLASS(qvzvd__DomainInformation),
        CLASS(qvzvd__InterconnectInformationResponse),
    };
#undef CLASS
    // This guards the table rather than the generator: the loop alone would not notice an entry
    // dropped from the end, because the remaining ones would still be consecutive. It stops the
    // test on a mismatch, so front() and back() are not reached with an empty vector.
    ASSERT_EQ(types.size(), 155U);
    // Lower border. A class declared between this operation element and the first type would push
    // the first id up and fail here, while the loop, which measures from the first id, would still
    // pass.
    EXPECT_EQ(types.front().id, zvm::_qvzvm__getPortMirrorResponse().soap_type() + 1);
    // Upper border, the counterpart of the check above: a class added after the last listed type
    // shows up only here, since it moves none of the listed ids.
    EXPECT_EQ(types.back().id + 1, zvm::_qvzvd__setZvXmlBaseConfiguration().soap_type());
    // Index 0 compares the first id with itself and holds trivially; the real comparisons start at
    // index 1.
    for (std::size_t n = 0; n < types.size(); ++n) {
        // Names the type in the failure message, where the two ids alone would not show which
        // declaration moved.
        SCOPED_TRACE(types[n].name);
        // Offsets count from zero, so the third entry, ArrayOfFcModulePort, must have the first id
        // plus 2. The check does not stop at a mismatch: one unexpected class before index 5 makes
        // entries 5 to 154 all fail by one, and the first name reported marks the place where the
        // orders part. The cast keeps the sum signed like the id.
        EXPECT_EQ(types[n].id, types.front().id + static_cast<long>(n));
    }
}

} // namespace
} // namespace resource_domain_catalogue_test
