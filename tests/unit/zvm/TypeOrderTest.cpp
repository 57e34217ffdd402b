// The generator numbers types in declaration order, and the domain manager's catalogue gives
// every class, enumeration and operation of its interface a fixed place in that order. Type ids
// never go on the wire, but the element dispatchers and the delete dispatcher switch on them, and
// a class declared out of its place would shift every id behind it.

#include "ClassCatalogue.h"
#include "DomainOperations.h"
#include "EnumCatalogue.h"
#include "zvmH.h"

#include <gtest/gtest.h>
#include <vector>

namespace type_order_test {
namespace {

struct Catalogued {
    const char* name;
    long id;
};

constexpr long kFirstClassId = 21;
constexpr long kFirstEnumerationId = 680;

// Covers the request and response classes of the operations that the program calls as well
// (ids 235 to 677), which the client relies on. A class's soap_type() returns its SOAP_TYPE_
// constant; reading the constants spares building 659 objects, which took minutes to compile
// under the sanitizers.
TEST(ZvmTypeOrder, ClassesHoldTheirCatalogueIds)
{
#define TAVU_CLASS_ID(cls) Catalogued{#cls, SOAP_TYPE_zvm_##cls},
    const std::vector<Catalogued> classes = {TAVU_ZVM_CLASS_CATALOGUE(TAVU_CLASS_ID)};
#undef TAVU_CLASS_ID
    ASSERT_EQ(classes.size(), 659U);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        SCOPED_TRACE(classes[i].name);
        EXPECT_EQ(classes[i].id, kFirstClassId + static_cast<long>(i));
    }
}

TEST(ZvmTypeOrder, EnumerationsFollowTheClassesInCatalogueOrder)
{
#define TAVU_ENUMERATION_ID(enumeration) Catalogued{#enumeration, SOAP_TYPE_zvm_##enumeration},
    const std::vector<Catalogued> enumerations = {TAVU_ZVM_ENUMERATIONS(TAVU_ENUMERATION_ID)};
#undef TAVU_ENUMERATION_ID
    ASSERT_EQ(enumerations.size(), 124U);
    for (std::size_t i = 0; i < enumerations.size(); ++i) {
        SCOPED_TRACE(enumerations[i].name);
        EXPECT_EQ(enumerations[i].id, kFirstEnumerationId + static_cast<long>(i));
    }
}

// Each operation brings four ids, the pointers to its request and response, one the generator
// keeps for itself, and its wrapper; so the wrappers stand four apart in the port type's order.
TEST(ZvmTypeOrder, OperationWrappersFollowThePortTypeOrder)
{
#define TAVU_WRAPPER_ID(ns, op) Catalogued{#op, SOAP_TYPE_zvm___qvzvm__##op},
    const std::vector<Catalogued> wrappers = {
        TAVU_ZVM_OPERATIONS(TAVU_WRAPPER_ID, TAVU_WRAPPER_ID)};
#undef TAVU_WRAPPER_ID
    ASSERT_EQ(wrappers.size(), 162U);
    EXPECT_GT(wrappers[0].id, kFirstEnumerationId + 123) << "wrappers follow the enumerations";
    for (std::size_t k = 0; k < wrappers.size(); ++k) {
        SCOPED_TRACE(wrappers[k].name);
        EXPECT_EQ(wrappers[k].id - wrappers[0].id, 4 * static_cast<long>(k));
    }
}

} // namespace
} // namespace type_order_test
