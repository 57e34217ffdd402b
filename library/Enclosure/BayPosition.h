// Bay numbers and bay positions kept apart by type.
//
// The Bayward, the module id and the log count bays from 1 (bay number);
// the enclosure's `bays` array and the domain's primary and backup module
// indexes count from 0 (position). Mixing the two has put the backup in the
// wrong bay before, so every conversion goes through these types and no
// caller adds or subtracts one by hand.
#pragma once

#include "EnclosureRecords.h"
#include "TavuLog.h"

// A position in an enclosure's `bays` (bay number - 1), or none.
class BayPosition {
public:
    // No position: the record value -1.
    constexpr BayPosition() = default;
    // A record value (primaryModuleIndex, backupModuleIndex): anything
    // outside 0 to 7 is none.
    [[nodiscard]] static constexpr BayPosition fromIndex(int index)
    {
        return (index >= 0 && index < maxInterconnectBays) ? BayPosition(index) : BayPosition();
    }
    // A bay number 1 to 8; anything else is none.
    [[nodiscard]] static constexpr BayPosition fromBayNumber(int bayNumber)
    {
        return fromIndex(bayNumber - 1);
    }

    [[nodiscard]] constexpr bool valid() const { return index_ >= 0; }
    // The value the records keep: 0 to 7, or -1 for none.
    [[nodiscard]] constexpr int index() const { return index_; }
    // 1 to 8, or 0 for none.
    [[nodiscard]] constexpr int bayNumber() const { return index_ + 1; }

    // Bays 1 and 2, 3 and 4, 5 and 6, 7 and 8 are partners. No position has
    // no partner (never bay 1).
    [[nodiscard]] constexpr BayPosition partner() const
    {
        if (!valid()) {
            return {};
        }
        return BayPosition(index_ % 2 == 1 ? index_ - 1 : index_ + 1);
    }

    friend constexpr bool operator==(BayPosition, BayPosition) = default;

private:
    constexpr explicit BayPosition(int index) : index_(index) {}
    int index_ = -1;
};

// True for a bay number 1 to 8. Any other is logged ("Invalid bay number:
// %d") and refused: every routine given a bay number by its caller checks it
// here, Ethernet and Fibre Channel alike (inline: the Ferlo channel below the
// enclosure core uses it too).
[[nodiscard]] inline bool checkBayNumber(int bayNumber)
{
    if (!BayPosition::fromBayNumber(bayNumber).valid()) {
        TAVU_LOG("Invalid bay number: %d", bayNumber);
        return false;
    }
    return true;
}

// True for a bay number of the enclosure: 1 to its bay count, at most 8.
[[nodiscard]] inline bool isBayOfEnclosure(const EnclosureInfo_t& enclosure, int bayNumber)
{
    return BayPosition::fromBayNumber(bayNumber).valid() && bayNumber <= enclosure.bayCount;
}

// The bay record at a position or bay number of an enclosure; null for no
// position, a position at or beyond the enclosure's bayCount, or an empty slot.
[[nodiscard]] BayInfo_t* bayAt(EnclosureInfo_t& enclosure, BayPosition position);
[[nodiscard]] const BayInfo_t* bayAt(const EnclosureInfo_t& enclosure, BayPosition position);
[[nodiscard]] BayInfo_t* bayByNumber(EnclosureInfo_t& enclosure, int bayNumber);

// The positions recorded for the domain's primary and backup module.
[[nodiscard]] BayPosition primaryModulePosition(const EnclosureInfo_t& enclosure);
[[nodiscard]] BayPosition backupModulePosition(const EnclosureInfo_t& enclosure);
// Records a primary position and its partner as the backup (both none for
// no position).
void setPrimaryModulePosition(EnclosureInfo_t& enclosure, BayPosition primary);
// The bay records of the domain's primary and backup module; null when the
// position is not known or the bay has no record.
[[nodiscard]] BayInfo_t* primaryModuleBay(EnclosureInfo_t& enclosure);
[[nodiscard]] BayInfo_t* backupModuleBay(EnclosureInfo_t& enclosure);
