// The generator numbers types in declaration order. The interface definition declares every
// class of the domain manager in a fixed order, so the distance between two classes' ids is
// fixed even while some classes are still placeholders.

#include "zvmH.h"

#include <gtest/gtest.h>

namespace {

struct Catalogued {
    const char* name;
    long id;
    long position; // place in the declaration order, counted from 21
};

#define CATALOGUED(cls, position)                                                                  \
    {                                                                                              \
#cls, zvm::cls().soap_type(), position                                                     \
    }

TEST(ZvmTypeOrder, ClassesKeepTheirCataloguePlaces)
{
    const Catalogued classes[] = {
        CATALOGUED(qvzvm__ZvEvent, 21),
        CATALOGUED(qvzvm__extraData, 24),
        CATALOGUED(qvzvm__x509CertificateInfo, 25),
        CATALOGUED(qvzvm__QvZvmSessionKeyToken, 31),
        CATALOGUED(qvzvm__EnetModulePortStatistics, 78),
        CATALOGUED(qvzvm__Enclosure, 138),
        CATALOGUED(qvzvm__ArrayOfGetXmlConfigBlobResponse, 164),
        CATALOGUED(_qvzvm__isLDAPUser, 165),
        CATALOGUED(_qvzvm__getDomainMode, 235),
        CATALOGUED(_qvzvm__getDomainModeResponse, 236),
        CATALOGUED(_qvzvm__getCurrentAccessLevel, 244),
        CATALOGUED(_qvzvm__getCurrentAccessLevelResponse, 245),
        CATALOGUED(_qvzvm__userLogOut, 262),
        CATALOGUED(_qvzvm__userLogOutResponse, 263),
        CATALOGUED(_qvzvm__userLogIn, 264),
        CATALOGUED(_qvzvm__userLogInResponse, 265),
        CATALOGUED(_qvzvm__getUserInfo, 266),
        CATALOGUED(_qvzvm__getUserInfoResponse, 267),
        CATALOGUED(_qvzvm__showZvDomain, 306),
        CATALOGUED(_qvzvm__showEnetInterConnectLinks, 319),
        CATALOGUED(_qvzvm__showEnclosure, 333),
        CATALOGUED(_qvzvm__showEnclosureResponse, 346),
        CATALOGUED(_qvzvm__showEnetInterConnectLinksResponse, 355),
        CATALOGUED(_qvzvm__showZvDomainResponse, 363),
        CATALOGUED(_qvzvm__getPortMirrorResponse, 414),
        CATALOGUED(qvzvd__CommonLogicalAttributes, 415),
        CATALOGUED(qvzvd__InterconnectInformationResponse, 569),
        CATALOGUED(_qvzvd__setZvXmlBaseConfiguration, 570),
        CATALOGUED(_qvzvd__setZvUniqueConfiguration, 572),
        CATALOGUED(_qvzvd__setZvUniqueConfigurationResponse, 579),
        CATALOGUED(_qvzvd__getZvXmlBaseConfiguration, 580),
        CATALOGUED(_qvzvd__getZvUniqueConfiguration, 584),
        CATALOGUED(_qvzvd__getZvUniqueConfigurationResponse, 585),
        CATALOGUED(_qvzvd__showDomainOverview, 612),
        CATALOGUED(_qvzvd__showDomainOverviewResponse, 613),
        CATALOGUED(_qvzvd__showExternalManager, 658),
        CATALOGUED(_qvzvd__showExternalManagerResponse, 659),
        CATALOGUED(_qvzvd__getZvBaseConfiguration, 664),
        CATALOGUED(_qvzvd__getZvBaseConfigurationResponse, 665),
        CATALOGUED(_qvzvd__showManagedObjects, 676),
        CATALOGUED(_qvzvd__showManagedObjectsResponse, 677),
        CATALOGUED(_qvzvd__performManagedObjectsOperationResponse, 679),
    };
    const long first = classes[0].id;
    EXPECT_GT(first, 0) << "ids are plain again, not hashed";
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.id - first, c.position - 21);
    }
}

TEST(ZvmTypeOrder, EnumerationsFollowTheClassesInTheirOwnOrder)
{
    const long ids[] = {
        zvm::_qvzvd__performManagedObjectsOperationResponse().soap_type(),
        SOAP_TYPE_zvm_qvzvm__EnclosureChassisType,
        SOAP_TYPE_zvm_qvzvm__CheckpointRedundancyState,
        SOAP_TYPE_zvm_qvzvm__OperationalStatus,
        SOAP_TYPE_zvm_qvzvm__Power,
        SOAP_TYPE_zvm_qvzvd__ManagedStatus,
        SOAP_TYPE_zvm_qvzvd__OperationalStatus,
        SOAP_TYPE_zvm_qvzvd__CommStatus,
    };
    for (std::size_t i = 1; i < std::size(ids); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(ids[i - 1], ids[i]);
    }
}

} // namespace
