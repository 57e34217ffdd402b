/*
 * Turns typed bay positions into bay records and keeps the primary and backup module indexes of an
 * enclosure as a pair. The lookups, by position, by number or by module role, all end in
 * bayRecordAt, which alone does the bounds check.
 */
#include "Enclosure/BayPosition.h"

namespace {

template <typename Enclosure> auto* bayRecordAt(Enclosure& enclosure, BayPosition position)
{
    using Record = decltype(enclosure.bays[0].get());
    // Validity comes first, as index -1 would become a huge array subscript. With a bayCount of 4,
    // bay 5 has index 4 and gives null.
    if (!position.valid() || position.index() >= enclosure.bayCount) {
        return static_cast<Record>(nullptr);
    }
    return enclosure.bays[static_cast<std::size_t>(position.index())].get();
}

} // namespace

const BayInfo_t* bayAt(const EnclosureInfo_t& enclosure, BayPosition position)
{
    return bayRecordAt(enclosure, position);
}

BayInfo_t* bayAt(EnclosureInfo_t& enclosure, BayPosition position)
{
    return bayRecordAt(enclosure, position);
}

BayInfo_t* bayByNumber(EnclosureInfo_t& enclosure, int bayNumber)
{
    return bayAt(enclosure, BayPosition::fromBayNumber(bayNumber));
}

BayPosition primaryModulePosition(const EnclosureInfo_t& enclosure)
{
    return BayPosition::fromIndex(enclosure.primaryModuleIndex);
}

BayPosition backupModulePosition(const EnclosureInfo_t& enclosure)
{
    return BayPosition::fromIndex(enclosure.backupModuleIndex);
}

void setPrimaryModulePosition(EnclosureInfo_t& enclosure, BayPosition primary)
{
    enclosure.primaryModuleIndex = primary.index();
    // Primary index 2 records backup 3, and primary 3 records 2.
    enclosure.backupModuleIndex = primary.partner().index();
}

BayInfo_t* primaryModuleBay(EnclosureInfo_t& enclosure)
{
    return bayAt(enclosure, primaryModulePosition(enclosure));
}

BayInfo_t* backupModuleBay(EnclosureInfo_t& enclosure)
{
    return bayAt(enclosure, backupModulePosition(enclosure));
}
