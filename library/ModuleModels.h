// The interconnect module models that tavu knows, by part number. The product,
// its tests and the enclosure simulator all read this one table, so a model
// added here is known everywhere at once.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Kind of interconnect module. 0, 4, 5, 6 and 7 are Ethernet kinds, 1 to 3
// Fibre Channel kinds.
enum ModuleType : int {
    MODULE_TYPE_ZV_ENET = 0,
    MODULE_TYPE_ZV_FC = 1,
    MODULE_TYPE_ZV_FC2 = 2,
    MODULE_TYPE_ZV_FC3 = 3,
    MODULE_TYPE_ZV_ENETFCOE = 4,
    MODULE_TYPE_ZV_RACK = 5,
    MODULE_TYPE_ZV_G2ENET = 6,
    MODULE_TYPE_ZV_G2ENETFCOE = 7,
    MODULE_TYPE_NONE = 8,
};

// The Ethernet kinds: 0, 4, 5, 6 and 7.
[[nodiscard]] constexpr bool isEthernetModuleType(int moduleType)
{
    return moduleType == MODULE_TYPE_ZV_ENET || moduleType == MODULE_TYPE_ZV_ENETFCOE ||
           moduleType == MODULE_TYPE_ZV_RACK || moduleType == MODULE_TYPE_ZV_G2ENET ||
           moduleType == MODULE_TYPE_ZV_G2ENETFCOE;
}

struct ModuleModel {
    int index;
    std::string_view partNumber;
    std::string_view productName;
    int moduleType;
};

// Fifteen supported models, then a terminating row with empty texts and
// MODULE_TYPE_NONE. The part numbers and names are our own placeholders; they
// stand for no real product.
inline constexpr std::size_t moduleModelRows = 16;
extern const std::array<ModuleModel, moduleModelRows> ModuleModelTable;

// The type of the first row whose part number is exactly `partNumber` (same
// length, same bytes: no trimming, no case folding); MODULE_TYPE_NONE when the
// terminating row is reached.
[[nodiscard]] int lookupModuleType(std::string_view partNumber);
