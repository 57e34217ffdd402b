// Defaults a record gets before a reply is read into it, and objects made and
// freed by type id. A reader leaves a member the reply omits at its default,
// so a wrong default would reach the program as if the Bayward had sent it.

#include "soapH.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

// One row of the defaults test: `type` only labels a failure, and `check` fills a record with
// wrong values, applies the generated default function and inspects the result.
struct DefaultCase {
    const char* type;
    std::function<void(struct soap*)> check;
};

// Requires a real, zero-length string. A null pointer answers false, so the checks tell a member
// that defaults to "" from one that defaults to null.
bool isEmptyText(const char* text)
{
    return text != nullptr && text[0] == '\0';
}

// The member starts as "stale", so the check fails if the default function leaves it untouched.
void setRackNameResponse(struct soap* ctx)
{
    _qvbw__setRackNameResponse response;
    response.returnCodeOk = soap_strdup(ctx, "stale");
    soap_default__qvbw__setRackNameResponse(ctx, &response);
    EXPECT_TRUE(isEmptyText(response.returnCodeOk));
}

// Covers both wrong starts for a text: returnCodeOk begins null and scriptLog begins non-empty,
// and both must end as "". The array must end with count 0 and a null pointer together, since a
// leftover count of 3 would describe elements that do not exist.
void downloadConfigScriptResponse(struct soap* ctx)
{
    _qvbw__downloadConfigScriptResponse response;
    response.returnCodeOk = nullptr;
    response.scriptLog = soap_strdup(ctx, "stale");
    response.__sizeExtraData = 3;
    soap_default__qvbw__downloadConfigScriptResponse(ctx, &response);
    EXPECT_TRUE(isEmptyText(response.returnCodeOk));
    EXPECT_TRUE(isEmptyText(response.scriptLog));
    EXPECT_EQ(response.__sizeExtraData, 0);
    EXPECT_EQ(response.extraData, nullptr);
}

void enclosureNetworkInfo(struct soap* ctx)
{
    _qvbw__enclosureNetworkInfo info;
    info.httpsEnabled = true_;
    info.xmlReplyEnabled = true_;
    info.ntpPoll = 7;
    soap_default__qvbw__enclosureNetworkInfo(ctx, &info);
    EXPECT_EQ(info.httpsEnabled, false_);
    EXPECT_EQ(info.xmlReplyEnabled, false_);
    EXPECT_EQ(info.ntpPoll, 0);
}

void enclosureInfo(struct soap* ctx)
{
    _qvbw__enclosureInfo info;
    info.bladeBays = 16;
    info.bwBays = 2;
    soap_default__qvbw__enclosureInfo(ctx, &info);
    EXPECT_EQ(info.bladeBays, 0);
    EXPECT_EQ(info.bwBays, 0);
}

void eventInfo(struct soap* ctx)
{
    // The payload union gets no constructor: start from arbitrary bytes as
    // a record taken from the block allocator would.
    _qvbw__eventInfo event;
    std::memset(static_cast<void*>(&event), 0xA5, sizeof event);
    soap_default__qvbw__eventInfo(ctx, &event);
    EXPECT_EQ(event.__union_eventInfo, 0);
    EXPECT_EQ(event.event, qvbw__eventType__EVENT_USCOREHEARTBEAT);
    EXPECT_EQ(event.eventTimeStamp, nullptr);
    EXPECT_EQ(event.queueSize, 0);
    EXPECT_EQ(event.__sizeExtraData, 0);
    EXPECT_EQ(event.extraData, nullptr);
}

// The default is the number 0 even for an enumeration in which no literal has that code, so code
// that switches on the value must expect one outside the named ones.
void uidControlWithoutNamedZero(struct soap* ctx)
{
    auto control = qvbw__uidControl__UID_USCORECMD_USCOREBLINK;
    soap_default_qvbw__uidControl(ctx, &control);
    EXPECT_EQ(static_cast<int>(control), 0);
}

// Unlike the texts of the Bayward's responses, the texts and sub-records of a fault default to
// null, so whoever reads a fault must test each pointer before using it.
void fault(struct soap* ctx)
{
    SOAP_ENV__Fault record;
    record.faultcode = soap_strdup(ctx, "stale");
    record.SOAP_ENV__Node = soap_strdup(ctx, "stale");
    soap_default_SOAP_ENV__Fault(ctx, &record);
    EXPECT_EQ(record.faultcode, nullptr);
    EXPECT_EQ(record.faultstring, nullptr);
    EXPECT_EQ(record.detail, nullptr);
    EXPECT_EQ(record.SOAP_ENV__Code, nullptr);
    EXPECT_EQ(record.SOAP_ENV__Reason, nullptr);
    EXPECT_EQ(record.SOAP_ENV__Node, nullptr);
    EXPECT_EQ(record.SOAP_ENV__Detail, nullptr);
}

TEST(BaywardDefaults, RecordsStartFromTheirDeclaredInitialValues)
{
    const DefaultCase cases[] = {
        {"_qvbw__setRackNameResponse", setRackNameResponse},
        {"_qvbw__downloadConfigScriptResponse", downloadConfigScriptResponse},
        {"_qvbw__enclosureNetworkInfo", enclosureNetworkInfo},
        {"_qvbw__enclosureInfo", enclosureInfo},
        {"_qvbw__eventInfo", eventInfo},
        {"qvbw__uidControl", uidControlWithoutNamedZero},
        {"SOAP_ENV__Fault", fault},
    };
    // The cases share one context. The "stale" copies are allocated in it, so they go with
    // soap_end after the last case and no case frees anything itself.
    struct soap* ctx = soap_new();
    for (const DefaultCase& c : cases) {
        SCOPED_TRACE(c.type);
        c.check(ctx);
    }
    soap_destroy(ctx);
    soap_end(ctx);
    soap_free(ctx);
}

// Collects the second word of each line that starts with "enum"; the lines with literals are
// passed over. If the file cannot be opened, the expectation fails but the function still returns,
// with an empty set.
std::set<std::string> enumerationNames()
{
    std::ifstream in(TAVU_BAYWARD_ENUMERATIONS);
    EXPECT_TRUE(in.good());
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        std::string name;
        if (fields >> first >> name && first == "enum") {
            names.insert(name);
        }
    }
    return names;
}

// Ids of the catalogue whose objects are records: plain and element
// structures, the base64 record and the SOAP-ENV records; not enumerations,
// pointers or the payload unions of the two choices.
std::set<int> recordIds()
{
    const std::set<std::string> enumerations = enumerationNames();
    std::ifstream in(TAVU_BAYWARD_CATALOGUE);
    EXPECT_TRUE(in.good());
    std::set<int> ids;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int id = 0;
        std::string kind;
        std::string name;
        // The order matters: the empty test guards line[0], and the fields are parsed before
        // `kind` is compared. Blank lines, comments, lines without a leading number and entries of
        // another kind are skipped.
        if (line.empty() || line[0] == '#' || !(fields >> id >> kind >> name) || kind != "type") {
            continue;
        }
        // rfind with position 0 can match only at the start of the name, so it is a prefix test
        // here and below.
        const bool pointer = name.rfind("PointerTo", 0) == 0;
        const bool notRecord =
            pointer || enumerations.count(name) != 0 || name.rfind("_qvbw__union_", 0) == 0;
        // The prefixes alone would take in too much: qvbw__presence is an enumeration and a name
        // beginning with _qvbw__union_ is a payload union, yet both match here. The exclusions
        // above take them out again.
        const bool record = name.rfind("_qvbw__", 0) == 0 || name.rfind("qvbw__", 0) == 0 ||
                            name.rfind("SOAP_ENV__", 0) == 0 || name == "xsd__base64Binary" ||
                            name == "_wsse__Security";
        if (record && !notRecord) {
            ids.insert(id);
        }
    }
    return ids;
}

// Tries every id from -1 to 1802 and compares those that yield an object with the catalogue's
// records. An id outside the set must give null, so both a missing type and a surplus one fail the
// test.
TEST(BaywardAllocation, InstantiateMakesExactlyTheRecordTypesAndLinksThemForDeletion)
{
    const std::set<int> records = recordIds();
    struct soap* ctx = soap_new();
    std::set<int> made;
    for (int id = -1; id <= 1802; ++id) {
        size_t size = 0;
        void* object = soap_instantiate(ctx, id, nullptr, nullptr, &size);
        if (object == nullptr) {
            continue;
        }
        made.insert(id);
        SCOPED_TRACE(id);
        ASSERT_NE(ctx->clist, nullptr);
        // The runtime puts the newest object at the head of its deletion list, so the head must
        // describe the object just made. The type recorded there is what the deleter later goes by
        // to choose the destructor.
        EXPECT_EQ(ctx->clist->ptr, object);
        EXPECT_EQ(ctx->clist->type, id);
        EXPECT_LT(ctx->clist->size, 0); // one object, not an array
        EXPECT_GT(size, 0U);
    }
    EXPECT_EQ(made.size(), 927U);
    // The count alone would miss one type lost and another gained; comparing the sets catches that
    // and shows the ids.
    EXPECT_EQ(made, records);
    // Every linked object is freed through the binding's deleter; the
    // sanitizer build reports any that is not.
    soap_destroy(ctx);
    EXPECT_EQ(ctx->clist, nullptr);
    soap_end(ctx);
    soap_free(ctx);
}

// Gives the deleter ids below the range, an enumeration, a pointer type and the last id tried by
// the test above. Each must come back as SOAP_ERR, which tells the runtime that nothing was
// deleted.
TEST(BaywardAllocation, DeleterRefusesIdsThatAreNoRecords)
{
    struct soap* ctx = soap_new();
    int value = 0;
    struct soap_clist record {};
    // The entry points at a local variable and is never linked into the context's list, so
    // soap_free has nothing of it to clean up. An id accepted by mistake would run delete on stack
    // memory.
    record.ptr = &value;
    record.size = -1;
    record.fdelete = soap_fdelete;
    for (const int id :
         {0, -5, SOAP_TYPE_qvbw__presence, SOAP_TYPE_PointerTo_wsse__Security, 1802}) {
        SCOPED_TRACE(id);
        record.type = id;
        EXPECT_EQ(soap_fdelete(ctx, &record), SOAP_ERR);
    }
    soap_free(ctx);
}

} // namespace
