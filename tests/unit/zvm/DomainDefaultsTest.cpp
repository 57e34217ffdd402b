// The initial values that the interface definition declares for the resource-domain types.
// They reach the wire and the program: a member whose element a reply leaves out keeps the
// value, and a request member nobody sets is sent with it. Each member is checked as
// constructed, and again after its object was changed and reset by soap_default with a
// context, which is what the readers do to every object they allocate.

#include "ElementContext.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace domain_defaults_test {
namespace {

using tavu::test::newSoapContext;
using tavu::test::SoapContext;

// One row of the table below. It holds only plain numbers copied out of the objects, so members of
// many unrelated classes fit in one vector and can be compared after the objects are gone.
struct DefaultCase {
    std::string member;
    // A bool, an integer and an enumeration are all widened to long long, so that one comparison
    // in the loop serves every member type.
    long long constructed;
    long long afterReset;
    // True only if the reset stored the context in the object's soap member and an object that was
    // merely constructed had a null one there.
    bool resetBindsContext;
    long long expected;
};

// Measures one member on two separate objects, one left as constructed and one changed and then
// reset. The class and the member type are deduced from the pointer to member, so a row needs to
// name neither.
template <typename C, typename M>
DefaultCase declared(struct soap* context, const char* name, M C::*member, long long expected)
{
    // Declared without braces, since value-initialisation could zero a member that the class
    // itself leaves unset, and a missing initial value of 0 would then go unnoticed.
    C fresh;
    C reset;
    // The reset object must start from a value other than the expected one, or a reset that does
    // nothing would pass. An expected 0, as for full_list, gives 1; any other expected value, such
    // as 1 for portPriority, gives 0. The cast is needed because the member may be a bool or an
    // enumeration.
    reset.*member = static_cast<M>(expected == 0 ? 1 : 0);
    reset.soap_default(context);
    return {name, static_cast<long long>(fresh.*member), static_cast<long long>(reset.*member),
            reset.soap == context && fresh.soap == nullptr, expected};
}

// Writes the class and member once and uses them both as the row's label and as the pointer to
// member: DECLARED(qvzvd__OperationConfig, isEnabled, 0) is labelled
// "qvzvd__OperationConfig::isEnabled". It expects a local variable named context where it is used,
// which is why it is undefined again right after the table.
#define DECLARED(cls, member, expected)                                                            \
    declared(context.get(), #cls "::" #member, &zvm::cls::member, expected)

TEST(ZvmDomainDefaults, DeclaredValuesHoldAfterConstructionAndReset)
{
    // Must exist before the table, because the rows are computed while the initializer list is
    // evaluated. The loop afterwards only compares stored numbers.
    const SoapContext context = newSoapContext();
    const std::vector<DefaultCase> cases = {
        DECLARED(qvzvd__ArrayOfFcModulePort, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcLogicalPort, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcFabric, full_list, 0),
        DECLARED(qvzvd__ArrayOfUserConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcPortConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcLogicalPortConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcFabricConfig, full_list, 0),
        DECLARED(qvzvd__EnetCommonConfig, allowVlanMapping, 0),
        DECLARED(qvzvd__EnetCommonConfig, forceSusLinkage, 0),
        DECLARED(qvzvd__ArrayOfEnetUplinkSetConfig, full_list, 0),
        DECLARED(qvzvd__EnetNetworkConfig, privateNetwork, 0),
        DECLARED(qvzvd__EnetNetworkConfig, enableVlanTunneling, 0),
        DECLARED(qvzvd__SharedEnetNetworkConfig, privateNetwork, 0),
        DECLARED(qvzvd__ArrayOfEnetPortConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfEnetZvProfileConnectionConfig, full_list, 1),
        DECLARED(qvzvd__ArrayOfServerZvProfileConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcZvProfileConnectionConfig, full_list, 1),
        DECLARED(qvzvd__ArrayOfRemoteLogConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfCommonIOModuleConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfTrapConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfSharedEnetNetworkConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfEnetNetworkConfig, full_list, 0),
        DECLARED(qvzvd__ArrayOfHwAddressPool, full_list, 0),
        DECLARED(qvzvd__ArrayOfLDAPGroups, full_list, 0),
        DECLARED(qvzvd__OperationConfig, isEnabled, 0),
        DECLARED(qvzvd__ArrayOfRoleOperationConfigs, full_list, 0),
        DECLARED(qvzvd__ArrayOfRoleConfigs, full_list, 0),
        DECLARED(qvzvd__ArrayOfRADIUSGroups, full_list, 0),
        DECLARED(qvzvd__ArrayOfCertificateConfig, full_list, 0),
        DECLARED(qvzvd__AuthenticationConfig, method, zvm::qvzvd__AuthenticationMethod__NONE),
        DECLARED(qvzvd__iSCSIBootConfig, dhcpEnabled, 0),
        DECLARED(qvzvd__iSCSIInitiatorConfig, dhcpEnabled, 0),
        DECLARED(qvzvd__iSCSIZvProfileConnectionConfig, bootEnabled,
                 zvm::qvzvd__BootPriorityModeConfig__DISABLED),
        DECLARED(qvzvd__ArrayOfiSCSIZvProfileConnectionConfig, full_list, 1),
        DECLARED(qvzvd__ArrayOfFCoEZvProfileConnection, full_list, 0),
        DECLARED(qvzvd__ArrayOfiSCSIZvProfileConnection, full_list, 0),
        DECLARED(qvzvd__FCoEZvProfileConnectionConfig, portNumber, 0),
        DECLARED(qvzvd__FCoEZvProfileConnectionConfig, connectionBay, 0),
        DECLARED(qvzvd__FCoEZvProfileConnectionConfig, bootPriority,
                 zvm::qvzvd__FcBootPriorityModeConfig__DISABLED),
        DECLARED(qvzvd__FCoEZvProfileConnectionConfig, portPriority, 1),
        DECLARED(qvzvd__FCoEZvProfileConnection, bSideIoBay, 0),
        DECLARED(qvzvd__FcZvProfileConnection, bSideIoBay, 0),
        DECLARED(qvzvd__ArrayOfFcZvProfileConnection, full_list, 0),
        DECLARED(qvzvd__ArrayOfEnetZvProfileConnection, full_list, 0),
        DECLARED(qvzvd__ArrayOfServerZvProfile, full_list, 0),
        DECLARED(qvzvd__ArrayOfNetworkAccessGroup, full_list, 0),
        DECLARED(qvzvd__ArrayOfNetworkAccessGroupConfig, full_list, 0),
        DECLARED(qvzvd__EnetNetworkInformation, vlanMappingControlLocked, 0),
        DECLARED(qvzvd__EnetNetworkInformation, vlanTunnelingControlLocked, 1),
        DECLARED(qvzvd__EnetNetworkInformation, forceVidMappingControlLocked, 1),
        DECLARED(qvzvd__ArrayOfEnetModuleUplinkSet, full_list, 0),
        DECLARED(qvzvd__ArrayOfSharedEnetNetwork, full_list, 0),
        DECLARED(qvzvd__ArrayOfEnetNetwork, full_list, 0),
        DECLARED(qvzvd__ArrayOfUnknownModule, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcZvModuleG1, full_list, 0),
        DECLARED(qvzvd__ArrayOfEnetZvModuleG1, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcBayGroups, full_list, 0),
        DECLARED(qvzvd__ArrayOfFcSlices, full_list, 0),
    };
#undef DECLARED
    for (const auto& c : cases) {
        // The failure line is the same for every row, so the trace is what tells which member went
        // wrong.
        SCOPED_TRACE(c.member);
        EXPECT_EQ(c.constructed, c.expected);
        EXPECT_EQ(c.afterReset, c.expected);
        EXPECT_TRUE(c.resetBindsContext);
    }
}

// Text members cannot be stored as a long long, so they are checked here instead of in the table.
TEST(ZvmDomainDefaults, DeclaredEmptyTextsAreResetToo)
{
    const SoapContext context = newSoapContext();
    zvm::qvzvd__SharedServerDownlinks downlinks;
    zvm::qvzvd__InterconnectInformationResponse info;
    // The texts are filled first because a newly constructed string is already empty and would
    // satisfy the checks without any reset.
    downlinks.linkedSusId = "sus";
    info.interconnectInfo = "ports";
    info.interconnectMACInfo = "macs";
    downlinks.soap_default(context.get());
    info.soap_default(context.get());
    EXPECT_EQ(downlinks.linkedSusId, "");
    EXPECT_EQ(info.interconnectInfo, "");
    EXPECT_EQ(info.interconnectMACInfo, "");
}

TEST(ZvmDomainDefaults, ResetLeavesNothingBehind)
{
    const SoapContext context = newSoapContext();
    // A reader resets every object it allocates; a reset must not leave pointers or list items
    // of an earlier use behind, or a reply without them would show stale data.
    zvm::qvzvd__FCoEZvProfileConnectionConfig config;
    // The configuration only points to these locals. They live on the stack, so the test relies on
    // the reset clearing the pointers and not freeing what they lead to.
    zvm::qvzvd__FcBootTargetConfig target;
    zvm::qvzvd__ArrayOfHwAddress macs;
    int speed = 8000;
    config.bootTargetConfigs.push_back(&target);
    config.macs = &macs;
    config.maximumPortSpeed = &speed;
    config.soap_default(context.get());
    EXPECT_TRUE(config.bootTargetConfigs.empty());
    EXPECT_EQ(config.macs, nullptr);
    EXPECT_EQ(config.maximumPortSpeed, nullptr);
    // Clearing the pointers must not turn into zeroing the whole object: this member's declared
    // value is 1. It is not changed beforehand here; the table above covers the change from 0 back
    // to 1.
    EXPECT_EQ(config.portPriority, 1);
}

} // namespace
} // namespace domain_defaults_test
