// How the Bayward readers treat what a reply holds beyond the expected
// members: order, repetition, missing and unknown elements, nil and empty
// elements, attributes and multi-reference values, in lax mode (how the
// program reads) and in strict mode. Fixtures are single elements written by
// hand; the dispatcher picks the reader by the element's name.

#include "FragmentIo.h"
#include "soapH.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using tavu::test::FragmentIo;

constexpr bool kLax = false;
constexpr bool kStrict = true;

struct RuleCase {
    const char* what;
    const char* element;
    const char* attributes;
    const char* body;
    bool strict;
    int rc;
    int typeId;                             // checked when rc is SOAP_OK
    std::function<void(const void*)> check; // optional, when rc is SOAP_OK
};

using tavu::test::sameText;

void expectSyslogSettings(const void* value)
{
    const auto* settings = static_cast<const _qvbw__syslogSettings*>(value);
    EXPECT_TRUE(sameText(settings->syslogServer, "127.0.0.1"));
    EXPECT_EQ(settings->syslogPort, 514);
    EXPECT_EQ(settings->remoteEnabled, true_);
}

void expectFirstBayNumber(const void* value)
{
    EXPECT_EQ(static_cast<const _qvbw__bayAccess*>(value)->bayNumber, 3);
}

void expectExtraDataInOrder(const void* value)
{
    const auto* syslog = static_cast<const _qvbw__syslog*>(value);
    ASSERT_EQ(syslog->__sizeExtraData, 2);
    EXPECT_TRUE(sameText(syslog->extraData[0].name, "first"));
    EXPECT_TRUE(sameText(syslog->extraData[1].name, "second"));
    EXPECT_TRUE(sameText(syslog->logContents, "log"));
}

void expectNoBays(const void* value)
{
    const auto* array = static_cast<const _qvbw__powerdelayBayArray*>(value);
    EXPECT_EQ(array->__sizeBays, 0);
    EXPECT_EQ(array->bays, nullptr);
}

void expectDefaultSpeed(const void* value)
{
    const auto* dimm = static_cast<const _qvbw__bladeDimmInfo*>(value);
    EXPECT_EQ(dimm->sizeMb, 8192);
    EXPECT_EQ(dimm->speedMHz, 0);
}

void expectNullServerAndDisabled(const void* value)
{
    const auto* settings = static_cast<const _qvbw__syslogSettings*>(value);
    EXPECT_EQ(settings->syslogServer, nullptr);
    EXPECT_EQ(settings->remoteEnabled, false_);
}

void expectEmptyServer(const void* value)
{
    EXPECT_TRUE(sameText(static_cast<const _qvbw__syslogSettings*>(value)->syslogServer, ""));
}

void expectEnabledThroughReference(const void* value)
{
    EXPECT_EQ(static_cast<const _qvbw__syslogSettings*>(value)->remoteEnabled, true_);
}

void expectNoPayload(const void* value)
{
    EXPECT_EQ(static_cast<const _qvbw__eventInfo*>(value)->__union_eventInfo, 0);
}

void expectSyslogSettingsPayload(const void* value)
{
    const auto* event = static_cast<const _qvbw__eventInfo*>(value);
    EXPECT_EQ(event->event, qvbw__eventType__EVENT_USCORESYSLOG_USCORESETTINGS_USCORECHANGED);
    ASSERT_EQ(event->__union_eventInfo, SOAP_UNION__qvbw__union_eventInfo_syslogSettings);
    EXPECT_EQ(event->union_eventInfo.syslogSettings.syslogPort, 514);
}

const char* const kEventHead = "<qvbw:event>EVENT_SYSLOG_SETTINGS_CHANGED</qvbw:event>"
                               "<qvbw:eventTimeStamp>2026-12-12T06:00:00Z</qvbw:eventTimeStamp>";
const char* const kEventWithPayload =
    "<qvbw:event>EVENT_SYSLOG_SETTINGS_CHANGED</qvbw:event>"
    "<qvbw:eventTimeStamp>2026-12-12T06:00:00Z</qvbw:eventTimeStamp>"
    "<qvbw:syslogSettings><qvbw:syslogPort>514</qvbw:syslogPort>"
    "<qvbw:remoteEnabled>true</qvbw:remoteEnabled></qvbw:syslogSettings>"
    "<qvbw:queueSize>0</qvbw:queueSize>";

const char* const kReversed = "<qvbw:remoteEnabled>true</qvbw:remoteEnabled>"
                              "<qvbw:syslogPort>514</qvbw:syslogPort>"
                              "<qvbw:syslogServer>127.0.0.1</qvbw:syslogServer>";
const char* const kTwoBayNumbers =
    "<qvbw:bayNumber>3</qvbw:bayNumber><qvbw:access>true</qvbw:access>"
    "<qvbw:bayNumber>4</qvbw:bayNumber>";
const char* const kExtraDataAround =
    "<qvbw:extraData qvbw:name=\"first\">1</qvbw:extraData>"
    "<qvbw:bayNumber>1</qvbw:bayNumber><qvbw:syslogStrlen>3</qvbw:syslogStrlen>"
    "<qvbw:logContents>log</qvbw:logContents>"
    "<qvbw:extraData qvbw:name=\"second\">2</qvbw:extraData>";
const char* const kUnknownNested =
    "<qvbw:remoteEnabled>true</qvbw:remoteEnabled>"
    "<qvbw:newerMember><qvbw:syslogPort>1</qvbw:syslogPort><deep>x</deep></qvbw:newerMember>"
    "<qvbw:syslogPort>514</qvbw:syslogPort><qvbw:syslogServer>127.0.0.1</qvbw:syslogServer>";
const char* const kEnvelopeChild = "<qvbw:remoteEnabled>true</qvbw:remoteEnabled>"
                                   "<SOAP-ENV:Body xmlns:SOAP-ENV="
                                   "\"http://www.w3.org/2003/05/soap-envelope\"/>";
// The value of remoteEnabled stands in a sibling that no member takes but
// that carries an id: lax reading reads it as an element of its own and
// resolves the reference at the end of the message.
const char* const kMultiReference =
    "<qvbw:remoteEnabled href=\"#v1\"/>"
    "<qvbw:sharedValue id=\"v1\" xsi:type=\"xsd:boolean\">true</qvbw:sharedValue>";

const RuleCase kCases[] = {
    {"members in reverse order", "qvbw:syslogSettings", "", kReversed, kLax, SOAP_OK,
     SOAP_TYPE__qvbw__syslogSettings, expectSyslogSettings},
    {"members in reverse order", "qvbw:syslogSettings", "", kReversed, kStrict, SOAP_OK,
     SOAP_TYPE__qvbw__syslogSettings, expectSyslogSettings},
    {"repeated element keeps the first", "qvbw:bayAccess", "", kTwoBayNumbers, kLax, SOAP_OK,
     SOAP_TYPE__qvbw__bayAccess, expectFirstBayNumber},
    {"repeated element", "qvbw:bayAccess", "", kTwoBayNumbers, kStrict, SOAP_TAG_MISMATCH, 0,
     nullptr},
    {"list items around other members", "qvbw:syslog", "", kExtraDataAround, kStrict, SOAP_OK,
     SOAP_TYPE__qvbw__syslog, expectExtraDataInOrder},
    {"list of at least one item, empty", "qvbw:powerdelayBayArray", "", "", kLax, SOAP_OK,
     SOAP_TYPE__qvbw__powerdelayBayArray, expectNoBays},
    {"list of at least one item, empty", "qvbw:powerdelayBayArray", "", " ", kStrict, SOAP_OCCURS,
     0, nullptr},
    {"required attribute missing", "qvbw:bladeDimmInfo", " qvbw:slot=\"A1\"", "", kStrict,
     SOAP_REQUIRED, 0, nullptr},
    {"optional attribute missing", "qvbw:bladeDimmInfo", " qvbw:slot=\"A1\" qvbw:sizeMb=\"8192\"",
     "", kStrict, SOAP_OK, SOAP_TYPE__qvbw__bladeDimmInfo, expectDefaultSpeed},
    {"attribute that is no number", "qvbw:bladeDimmInfo", " qvbw:slot=\"A1\" qvbw:sizeMb=\"8G\"",
     "", kLax, SOAP_TYPE, 0, nullptr},
    {"optional value member missing", "qvbw:syslogSettings", "",
     "<qvbw:syslogServer>s</qvbw:syslogServer><qvbw:remoteEnabled>1</qvbw:remoteEnabled>", kStrict,
     SOAP_OK, SOAP_TYPE__qvbw__syslogSettings, nullptr},
    {"required member missing", "qvbw:syslogSettings", "",
     "<qvbw:syslogServer>s</qvbw:syslogServer><qvbw:syslogPort>514</qvbw:syslogPort>", kStrict,
     SOAP_OCCURS, 0, nullptr},
    {"required member missing", "qvbw:syslogSettings", "",
     "<qvbw:syslogServer>s</qvbw:syslogServer><qvbw:syslogPort>514</qvbw:syslogPort>", kLax,
     SOAP_OK, SOAP_TYPE__qvbw__syslogSettings, nullptr},
    {"nil text member, empty boolean", "qvbw:syslogSettings", "",
     "<qvbw:syslogServer xsi:nil=\"true\"/><qvbw:remoteEnabled></qvbw:remoteEnabled>", kStrict,
     SOAP_OK, SOAP_TYPE__qvbw__syslogSettings, expectNullServerAndDisabled},
    {"empty text member", "qvbw:syslogSettings", "",
     "<qvbw:syslogServer></qvbw:syslogServer><qvbw:remoteEnabled>true</qvbw:remoteEnabled>",
     kStrict, SOAP_OK, SOAP_TYPE__qvbw__syslogSettings, expectEmptyServer},
    {"nil number", "qvbw:bayAccess", "",
     "<qvbw:bayNumber xsi:nil=\"true\"/><qvbw:access>true</qvbw:access>", kStrict, SOAP_NULL, 0,
     nullptr},
    // The runtime of 2.8.124 reports a nil number in lax mode, and an empty
    // one in either mode, as an empty value (52) rather than a type error
    // (4). Harmless: the read fails either way and callers treat every
    // reader error alike.
    {"nil number", "qvbw:bayAccess", "",
     "<qvbw:bayNumber xsi:nil=\"true\"/><qvbw:access>true</qvbw:access>", kLax, SOAP_EMPTY, 0,
     nullptr},
    {"empty number", "qvbw:bayAccess", "", "<qvbw:bayNumber></qvbw:bayNumber>", kLax, SOAP_EMPTY, 0,
     nullptr},
    {"empty number", "qvbw:bayAccess", "", "<qvbw:bayNumber></qvbw:bayNumber>", kStrict, SOAP_EMPTY,
     0, nullptr},
    {"unknown element with content skipped", "qvbw:syslogSettings", "", kUnknownNested, kLax,
     SOAP_OK, SOAP_TYPE__qvbw__syslogSettings, expectSyslogSettings},
    {"unknown element", "qvbw:syslogSettings", "", kUnknownNested, kStrict, SOAP_TAG_MISMATCH, 0,
     nullptr},
    {"envelope element inside a record", "qvbw:syslogSettings", "", kEnvelopeChild, kLax,
     SOAP_TAG_MISMATCH, 0, nullptr},
    {"reference to a sibling with an id", "qvbw:syslogSettings", "", kMultiReference, kLax, SOAP_OK,
     SOAP_TYPE__qvbw__syslogSettings, expectEnabledThroughReference},
    {"event without payload", "qvbw:eventInfo", "", kEventHead, kLax, SOAP_OK,
     SOAP_TYPE__qvbw__eventInfo, expectNoPayload},
    // 2.8.124 does not test in strict mode that the payload came. Harmless:
    // the program reads replies in lax mode, where no occurrence is tested.
    {"event without payload", "qvbw:eventInfo", "", kEventHead, kStrict, SOAP_OK,
     SOAP_TYPE__qvbw__eventInfo, expectNoPayload},
    {"event payload before a later member", "qvbw:eventInfo", "", kEventWithPayload, kStrict,
     SOAP_OK, SOAP_TYPE__qvbw__eventInfo, expectSyslogSettingsPayload},
    {"record without content", "qvbw:bayAccess", "", "", kStrict, SOAP_OCCURS, 0, nullptr},
    // 2.8.124 follows a reference in strict mode too instead of failing the
    // record for its missing members; this one leads nowhere, so the message
    // fails at its end with a missing id (25). Harmless: the program reads in
    // lax mode, and an unresolved reference fails the reply in either mode.
    {"record given by reference", "qvbw:bayAccess", " href=\"#elsewhere\"", "", kStrict,
     SOAP_MISSING_ID, 0, nullptr},
};

TEST(BaywardReaderRules, OccurrenceOrderNilAndReferences)
{
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(std::string(c.element) + ": " + c.what + (c.strict ? " (strict)" : " (lax)"));
        FragmentIo io;
        const std::string xml = std::string("<") + c.element + FragmentIo::declarations() +
                                c.attributes + ">" + c.body + "</" + c.element + ">";
        ASSERT_EQ(io.beginRead(xml, c.strict), SOAP_OK);
        int typeId = 0;
        const void* value = soap_getelement(io.context(), c.element, &typeId);
        const int rc = value == nullptr ? io.context()->error : io.endRead();
        EXPECT_EQ(rc, c.rc);
        if (rc != SOAP_OK || c.rc != SOAP_OK) {
            continue;
        }
        EXPECT_EQ(typeId, c.typeId);
        if (c.check) {
            c.check(value);
        }
    }
}

} // namespace
