// Request and response elements of the resource domain, read from memory. Members that
// declare initial values: a caller that leaves such a member alone sends that value, and a
// reply that omits the member leaves it there; a value other than the declared one would change
// what the domain manager does (which configuration is returned, whether a call waits for
// events, which log is read). And which members an element must carry, which only strict
// reading enforces: the program reads leniently, so a missing member is no error for it.

#include "DomainElementIo.h"
#include "zvmH.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace domain_element_reading_test {
namespace {

using tavu::test::newSoapContext;
using tavu::test::readElement;
using tavu::test::SoapContext;

// The element's type is hidden inside the function object, so cases for different classes can
// share one array and one loop.
struct DefaultsCase {
    const char* element;                   // local name of the element read
    std::function<void(struct soap*)> run; // constructed, reset and allocated
};

// One case: `spoil` moves every member with a declared value away from it, `expect` checks the
// declared values, `children` is the content of an element that omits those members.
template <typename T>
DefaultsCase defaults(const char* element, const char* children, tavu::test::Getter<T> get,
                      void (*spoil)(T&), void (*expect)(const T&))
{
    // The closure copies its captures because it runs long after this function has returned. The
    // two texts are captured as bare pointers, so they must be string literals or otherwise
    // outlive the table.
    return {element, [=](struct soap* soap) {
                const std::string xml = tavu::test::domainElement(element, children);
                {
                    SCOPED_TRACE("constructed");
                    const T fresh;
                    // A constructed object belongs to no context yet; only a reset or the reader
                    // binds it to one.
                    EXPECT_EQ(fresh.soap, nullptr);
                    expect(fresh);
                }
                {
                    SCOPED_TRACE("caller's object, reset before the reply is read into it");
                    T mine;
                    // The order matters: change, reset, then read. Since the element omits these
                    // members, the read supplies no value for them, and the declared values found
                    // afterwards cannot be left over from construction.
                    spoil(mine);
                    mine.soap_default(soap);
                    // On success the reader returns the very object it was given, on failure null,
                    // and then the context's error is printed. A failed ASSERT leaves only this
                    // lambda, so the allocated variant of this case is skipped but the test goes
                    // on with the next case.
                    ASSERT_EQ(readElement(soap, xml, get, &mine), &mine) << soap->error;
                    expect(mine);
                }
                {
                    SCOPED_TRACE("object the reader allocates");
                    // The type has to be spelled out, because it cannot be deduced from a nullptr
                    // argument. The object made here is managed by the context, so nothing deletes
                    // it in the test.
                    T* made = readElement<T>(soap, xml, get, nullptr);
                    ASSERT_NE(made, nullptr) << soap->error;
                    // Shows that the reader bound the new object to its context, in contrast to
                    // the constructed one above.
                    EXPECT_EQ(made->soap, soap);
                    expect(*made);
                }
            }};
}

using Overview = zvm::_qvzvd__showDomainOverview;
using OverviewResponse = zvm::_qvzvd__showDomainOverviewResponse;
using ManagedObjects = zvm::_qvzvd__showManagedObjects;

// The 25 show flags of the managed-object query, in declaration order.
constexpr bool ManagedObjects::*kShowFlags[] = {
    &ManagedObjects::showEnetModulePorts,
    &ManagedObjects::showFcModulePorts,
    &ManagedObjects::showFcLogicalPorts,
    &ManagedObjects::showFcFabrics,
    &ManagedObjects::showFcSlices,
    &ManagedObjects::showFcBayGroups,
    &ManagedObjects::showDeviceBays,
    &ManagedObjects::showServers,
    &ManagedObjects::showEnclosures,
    &ManagedObjects::showEnetZvModuleG1s,
    &ManagedObjects::showFcZvModuleG1s,
    &ManagedObjects::showUnknownModules,
    &ManagedObjects::showServerZvProfiles,
    &ManagedObjects::showSharedNetworks,
    &ManagedObjects::showNetworks,
    &ManagedObjects::showSharedUplinkSets,
    &ManagedObjects::showFcPortStatistics,
    &ManagedObjects::showEnetPortStatistics,
    &ManagedObjects::showLogFiles,
    &ManagedObjects::showEnetUniqueInformation,
    &ManagedObjects::showFcUniqueInformation,
    &ManagedObjects::showProfileUniqueInformation,
    &ManagedObjects::showEnetNetworkInformation,
    &ManagedObjects::showInterconnectInformation,
    &ManagedObjects::showNetworkAccessGroups,
};

// Shared by the fabric and the logical-port request, which have these four members in common. Each
// value differs from the one that expectFcView requires, so a member the reset forgets is noticed.
template <typename T> void spoilFcView(T& r)
{
    r.id = "x";
    r.depth = 9;
    r.includeDebugInformation = true;
    r.returnAsXml = true;
}

// The counterpart of spoilFcView. A member added to one of the two functions belongs in the other
// as well, or it is either never changed or never checked.
template <typename T> void expectFcView(const T& r)
{
    EXPECT_EQ(r.id, "");
    EXPECT_EQ(r.depth, 0);
    EXPECT_FALSE(r.includeDebugInformation);
    EXPECT_FALSE(r.returnAsXml);
}

// The table is built during static initialisation, but a row only stores a closure; no context is
// needed and no element is read until the test calls run. The type is given explicitly in each row
// because it cannot be deduced through a lambda. The lambdas must not capture anything, since they
// are converted to plain function pointers.
const DefaultsCase defaultsCases[] = {
    defaults<zvm::_qvzvd__setZvXmlBaseConfiguration>(
        "setZvXmlBaseConfiguration",
        "<d:xmlConfig>&lt;c/&gt;</d:xmlConfig><d:checksum>ab</d:checksum>",
        zvm::soap_get__qvzvd__setZvXmlBaseConfiguration,
        [](auto& r) {
            // The two flags have opposite declared values, so they are moved in opposite
            // directions. Setting both to the same value would leave one of them at its declared
            // value and prove nothing about it.
            r.matchOnId = false;
            r.evaluateOnly = true;
        },
        [](const auto& r) {
            EXPECT_TRUE(r.matchOnId);
            EXPECT_FALSE(r.evaluateOnly);
        }),
    defaults<zvm::_qvzvd__setZvXmlProfilesConfiguration>(
        "setZvXmlProfilesConfiguration", "<d:xmlConfig>p</d:xmlConfig>",
        zvm::soap_get__qvzvd__setZvXmlProfilesConfiguration, [](auto& r) { r.matchOnId = true; },
        [](const auto& r) { EXPECT_FALSE(r.matchOnId) << "unlike its two namesakes"; }),
    defaults<zvm::_qvzvd__setZvBaseConfiguration>(
        "setZvBaseConfiguration", "", zvm::soap_get__qvzvd__setZvBaseConfiguration,
        [](auto& r) {
            r.matchOnId = false;
            r.evaluateOnly = true;
        },
        [](const auto& r) {
            // This child is omitted too, although strict reading demands it. The lenient context
            // used here accepts that and leaves the pointer null, so code that uses a reply or
            // request read this way has to allow for it.
            EXPECT_EQ(r.baseConfig, nullptr);
            EXPECT_TRUE(r.matchOnId);
            EXPECT_FALSE(r.evaluateOnly);
        }),
    defaults<zvm::_qvzvd__getZvXmlBaseConfiguration>(
        "getZvXmlBaseConfiguration", "", zvm::soap_get__qvzvd__getZvXmlBaseConfiguration,
        [](auto& r) {
            r.objectType = "PROFILE";
            r.includeAccessConfig = false;
        },
        [](const auto& r) {
            EXPECT_EQ(r.objectType, "ALL");
            EXPECT_TRUE(r.includeAccessConfig);
        }),
    defaults<zvm::_qvzvd__getZvXmlDomainConfiguration>(
        "getZvXmlDomainConfiguration", "", zvm::soap_get__qvzvd__getZvXmlDomainConfiguration,
        [](auto& r) {
            // The empty text counts as a change here because the declared value is "ALL". For
            // fwMode it is the other way round: its declared value is empty, so it needs some
            // text.
            r.objectType = "";
            r.fwMode = "4.10";
            r.showBaseConfig = r.showUniqueConfig = r.showProfilesConfig = true;
            r.showUsersConfig = true;
        },
        [](const auto& r) {
            EXPECT_EQ(r.objectType, "ALL");
            EXPECT_EQ(r.fwMode, "");
            // Fails if even one of the four flags is true, but the message does not tell which
            // one.
            EXPECT_FALSE(r.showBaseConfig || r.showUniqueConfig || r.showProfilesConfig ||
                         r.showUsersConfig);
        }),
    defaults<zvm::_qvzvd__getZvUniqueConfiguration>(
        "getZvUniqueConfiguration", "", zvm::soap_get__qvzvd__getZvUniqueConfiguration,
        [](auto& r) {
            r.objectType = "NETWORK";
            r.fwMode = "3.70";
        },
        [](const auto& r) {
            EXPECT_EQ(r.objectType, "ALL");
            EXPECT_EQ(r.fwMode, "");
        }),
    defaults<zvm::_qvzvd__getZvBaseConfiguration>(
        "getZvBaseConfiguration", "", zvm::soap_get__qvzvd__getZvBaseConfiguration,
        [](auto& r) {
            r.objectType = "USER";
            r.includeAccessConfig = false;
            // Declared false, while includeAccessConfig next to it is declared true, so the two
            // are moved in opposite directions as well.
            r.filterNonZVEMAccessConfig = true;
            r.fwMode = "4.30";
        },
        [](const auto& r) {
            EXPECT_EQ(r.objectType, "ALL");
            EXPECT_TRUE(r.includeAccessConfig);
            EXPECT_FALSE(r.filterNonZVEMAccessConfig);
            EXPECT_EQ(r.fwMode, "");
        }),
    defaults<zvm::_qvzvd__getZvDeviceBays>(
        "getZvDeviceBays", "", zvm::soap_get__qvzvd__getZvDeviceBays,
        [](auto& r) {
            r.enclosureId = "enc0";
            r.depth = 3;
        },
        [](const auto& r) {
            EXPECT_EQ(r.enclosureId, "");
            EXPECT_EQ(r.depth, 0);
        }),
    defaults<Overview>(
        "showDomainOverview", "", zvm::soap_get__qvzvd__showDomainOverview,
        [](Overview& r) {
            // Both mode texts are declared empty, so any text will do, whereas getDetailedInfo is
            // declared true and has to be switched off.
            r.fwMode = r.newFwMode = "4.30";
            r.getDetailedInfo = false;
        },
        [](const Overview& r) {
            EXPECT_EQ(r.fwMode, "");
            EXPECT_TRUE(r.getDetailedInfo);
            EXPECT_EQ(r.newFwMode, "");
        }),
    defaults<OverviewResponse>(
        "showDomainOverviewResponse",
        "<d:domainConfigurationState>CREATED-CONFIGURED-PROFILES</d:domainConfigurationState>"
        "<d:domainName>lab</d:domainName>",
        zvm::soap_get__qvzvd__showDomainOverviewResponse,
        [](OverviewResponse& r) {
            r.primaryZvmIp = "192.0.2.1";
            // Any count other than the declared -2 works. The object starts at -2, is set to 4
            // here, and must be back at -2 after the reset and a read of a reply without the
            // element.
            r.numberOfEnclosures = 4;
            r.tavuVersion = 7;
        },
        [](const OverviewResponse& r) {
            EXPECT_EQ(r.primaryZvmIp, "");
            EXPECT_EQ(r.numberOfEnclosures, -2) << "not 0 and not -1: no count was reported";
            EXPECT_EQ(r.tavuVersion, 0);
        }),
    defaults<zvm::_qvzvd__getZvEvents>(
        "getZvEvents", "<d:eventRegistrationKey>r-1</d:eventRegistrationKey>",
        zvm::soap_get__qvzvd__getZvEvents, [](auto& r) { r.waitForEvent = false; },
        [](const auto& r) { EXPECT_TRUE(r.waitForEvent); }),
    defaults<zvm::_qvzvd__unregisterForZvEventsResponse>(
        "unregisterForZvEventsResponse", "", zvm::soap_get__qvzvd__unregisterForZvEventsResponse,
        [](auto& r) { r.returnCodeOk = "OK"; },
        [](const auto& r) { EXPECT_EQ(r.returnCodeOk, ""); }),
    defaults<zvm::_qvzvd__showZvFcFabrics>(
        "showZvFcFabrics", "", zvm::soap_get__qvzvd__showZvFcFabrics,
        spoilFcView<zvm::_qvzvd__showZvFcFabrics>, expectFcView<zvm::_qvzvd__showZvFcFabrics>),
    defaults<zvm::_qvzvd__showZvFcLogicalPorts>("showZvFcLogicalPorts", "",
                                                zvm::soap_get__qvzvd__showZvFcLogicalPorts,
                                                spoilFcView<zvm::_qvzvd__showZvFcLogicalPorts>,
                                                expectFcView<zvm::_qvzvd__showZvFcLogicalPorts>),
    defaults<ManagedObjects>(
        "showManagedObjects", "", zvm::soap_get__qvzvd__showManagedObjects,
        [](ManagedObjects& r) {
            r.id = "enc0";
            r.idType = zvm::qvzvd__MatchByIdType__MatchByName;
            r.depth = 1;
            r.returnAsXml = true;
            r.fwMode = "4.10";
            // Emptied, since the declared value is the name "ZVM_USER". Setting that same name
            // here would hide a reset that skips the member.
            r.logFileName = "";
            r.logFileLength = 100;
            // Every flag is declared false, so all are switched on. Going through the array keeps
            // this loop and the check below on the same set: a flag missing from kShowFlags is
            // neither changed nor checked.
            for (const auto flag : kShowFlags) {
                r.*flag = true;
            }
        },
        [](const ManagedObjects& r) {
            EXPECT_EQ(r.id, "");
            EXPECT_EQ(r.idType, zvm::qvzvd__MatchByIdType__MatchById);
            EXPECT_EQ(r.depth, 0);
            EXPECT_FALSE(r.returnAsXml);
            EXPECT_EQ(r.fwMode, "");
            EXPECT_EQ(r.logFileName, "ZVM_USER");
            EXPECT_EQ(r.logFileLength, 0);
            // Counts with an index instead of ranging over the array, so that a failure can report
            // the position in kShowFlags: 0 is showEnetModulePorts and 24 is
            // showNetworkAccessGroups.
            for (std::size_t i = 0; i < std::size(kShowFlags); ++i) {
                EXPECT_FALSE(r.*kShowFlags[i]) << "show flag " << i;
            }
        }),
};

// Runs each case of the table in its three variants. One context serves all cases, so the objects
// that the reader allocates stay with it until the test ends.
TEST(ZvmDomainElementReading, DeclaredValuesHoldWhenConstructedAndWhenOmitted)
{
    const SoapContext context = newSoapContext();
    for (const auto& c : defaultsCases) {
        SCOPED_TRACE(c.element);
        c.run(context.get());
    }
}

// The opposite direction to the test above: a declared value must give way when the element is
// present. Without this check, a reader that ignored these members altogether would still satisfy
// the defaults table.
TEST(ZvmDomainElementReading, PresentMembersReplaceTheDeclaredValues)
{
    const SoapContext context = newSoapContext();
    const std::string xml = tavu::test::domainElement(
        "getZvBaseConfiguration",
        "<d:objectType>NETWORK</d:objectType><d:includeAccessConfig>false</d:includeAccessConfig>"
        "<d:filterNonZVEMAccessConfig>1</d:filterNonZVEMAccessConfig><d:fwMode>4.10</d:fwMode>");
    // All four members are sent with values other than the declared ones ("ALL", true, false and
    // the empty text), so each value checked below can only have come from the document.
    zvm::_qvzvd__getZvBaseConfiguration request;
    ASSERT_EQ(
        readElement(context.get(), xml, zvm::soap_get__qvzvd__getZvBaseConfiguration, &request),
        &request);
    EXPECT_EQ(request.objectType, "NETWORK");
    EXPECT_FALSE(request.includeAccessConfig);
    // The document writes this flag as 1 and the one before it as false; XML Schema allows both
    // the digit and the word form for a boolean.
    EXPECT_TRUE(request.filterNonZVEMAccessConfig);
    EXPECT_EQ(request.fwMode, "4.10");
}

// One element read twice, leniently and strictly. Only the strict outcome is stored, because the
// lenient read is expected to succeed in every case.
struct OccurrenceCase {
    const char* element;
    const char* children;
    int strictError; // SOAP_OK, or SOAP_OCCURS when a required member is missing
    // Reports only whether an object came back. That hides the element's type and lets all cases
    // share one array.
    std::function<bool(struct soap*, const std::string&)> read;
};

// The type is deduced from the getter alone, so rows need no template argument, unlike those of
// the defaults table.
template <typename T>
OccurrenceCase occurrence(const char* element, const char* children, int strictError,
                          tavu::test::Getter<T> get)
{
    // The reader allocates the object in the context, so dropping the pointer after the comparison
    // with null loses nothing; it is released along with the context's other data.
    return {element, children, strictError, [=](struct soap* soap, const std::string& xml) {
                return readElement<T>(soap, xml, get, nullptr) != nullptr;
            }};
}

// The twelve members a domain overview must carry.
constexpr const char* kOverviewRequired =
    "<d:domainConfigurationState>CREATED</d:domainConfigurationState>"
    "<d:enhancedDomainConfigurationState>CREATED</d:enhancedDomainConfigurationState>"
    "<d:zvManagerMode>PRIMARY</d:zvManagerMode><d:domainName>n</d:domainName>"
    "<d:domainId>i</d:domainId><d:domainStatus>OK</d:domainStatus>"
    "<d:currentZvmIp>127.0.0.1</d:currentZvmIp><d:currentFwVersion>4.30</d:currentFwVersion>"
    "<d:supportedWSDLVersions>3</d:supportedWSDLVersions>"
    "<d:currentWSDLVersion>3</d:currentWSDLVersion>"
    "<d:currentCompleteWSDLVersion>3.2</d:currentCompleteWSDLVersion>"
    "<d:externalManagerLockState>UNLOCKED</d:externalManagerLockState>";

// The rows cover both outcomes. An element with only optional members may be empty even in strict
// mode. Others carry some of their required members and still fail: registerForZvEvents has
// hbTimeout and targets but no idleTimeout, and performManagedObjectsOperation has type and ids
// but no operation. The overview response appears twice, complete and with a single member, so
// that the same class is seen to pass and to fail.
const OccurrenceCase occurrenceCases[] = {
    occurrence("setZvBaseConfiguration", "<d:matchOnId>true</d:matchOnId>", SOAP_OCCURS,
               zvm::soap_get__qvzvd__setZvBaseConfiguration),
    occurrence("getZvBaseConfigurationResponse", "", SOAP_OCCURS,
               zvm::soap_get__qvzvd__getZvBaseConfigurationResponse),
    occurrence("getZvUniqueConfigurationResponse", "", SOAP_OCCURS,
               zvm::soap_get__qvzvd__getZvUniqueConfigurationResponse),
    occurrence("showExternalManagerResponse", "", SOAP_OK,
               zvm::soap_get__qvzvd__showExternalManagerResponse),
    occurrence("assumeExternalProfileControlResponse", "", SOAP_OK,
               zvm::soap_get__qvzvd__assumeExternalProfileControlResponse),
    occurrence("releaseExternalProfileControl", "", SOAP_OK,
               zvm::soap_get__qvzvd__releaseExternalProfileControl),
    occurrence("registerForZvEvents", "<d:hbTimeout>1</d:hbTimeout><d:targets/>", SOAP_OCCURS,
               zvm::soap_get__qvzvd__registerForZvEvents),
    occurrence("performManagedObjectsOperation", "<d:type>PROFILE</d:type><d:ids/>", SOAP_OCCURS,
               zvm::soap_get__qvzvd__performManagedObjectsOperation),
    occurrence("getZvXmlBaseConfigurationResponse", "<d:xmlConfig>x</d:xmlConfig>", SOAP_OCCURS,
               zvm::soap_get__qvzvd__getZvXmlBaseConfigurationResponse),
    occurrence("showDomainOverviewResponse", kOverviewRequired, SOAP_OK,
               zvm::soap_get__qvzvd__showDomainOverviewResponse),
    occurrence("showDomainOverviewResponse",
               "<d:domainConfigurationState>CREATED</d:domainConfigurationState>", SOAP_OCCURS,
               zvm::soap_get__qvzvd__showDomainOverviewResponse),
    occurrence("showZvFcFabricsResponse", "", SOAP_OK,
               zvm::soap_get__qvzvd__showZvFcFabricsResponse),
    occurrence("showManagedObjects", "", SOAP_OK, zvm::soap_get__qvzvd__showManagedObjects),
};

TEST(ZvmDomainElementReading, RequiredMembersOnlyInStrictMode)
{
    for (const auto& c : occurrenceCases) {
        // The children are part of the trace because the element name alone is ambiguous:
        // showDomainOverviewResponse has two rows.
        SCOPED_TRACE(std::string(c.element) + " with " + c.children);
        const std::string xml = tavu::test::domainElement(c.element, c.children);
        {
            // Each read gets a context of its own, so neither the mode nor an error of one read
            // can affect the other. The block ends the lenient one before the strict one is
            // created.
            const SoapContext lenient = newSoapContext();
            EXPECT_TRUE(c.read(lenient.get(), xml)) << lenient.get()->error;
        }
        const SoapContext strict = newSoapContext(SOAP_XML_STRICT);
        // Compares two truth values: with SOAP_OK an object must come back, with SOAP_OCCURS none
        // may. An element that is unexpectedly accepted therefore fails just like one that is
        // unexpectedly refused.
        EXPECT_EQ(c.read(strict.get(), xml), c.strictError == SOAP_OK);
        // The exact code is needed because a null result alone could also come from a mistake in
        // the test's own document, such as a wrong tag, and not from a missing member.
        EXPECT_EQ(strict.get()->error, c.strictError);
    }
}

} // namespace
} // namespace domain_element_reading_test
