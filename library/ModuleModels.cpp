/*
 * Turns a part number into a module kind by searching a fixed table from the top. The search ends
 * at the first row of type MODULE_TYPE_NONE, so that row has to stay last: a model placed after it
 * would never be found.
 */
#include "ModuleModels.h"

// moduleModelRows in the header fixes the length, so a new model needs a row here, before the
// terminating one, and a higher count there. With too many rows the table does not compile.
const std::array<ModuleModel, moduleModelRows> ModuleModelTable = {{
    {0, "TVX-E100-01", "Zevrin Example 10Gb Ethernet Module A", MODULE_TYPE_ZV_ENET},
    {1, "TVX-E100-02", "Zevrin Example 10Gb Ethernet Module B", MODULE_TYPE_ZV_ENET},
    {2, "TVX-E100-03", "Zevrin Example 10Gb Ethernet Module C", MODULE_TYPE_ZV_ENET},
    {3, "TVX-E100-04", "Zevrin Example 10Gb Ethernet Module D", MODULE_TYPE_ZV_ENET},
    {4, "TVX-F200-01", "Zevrin Example 4Gb Fibre Channel Module A", MODULE_TYPE_ZV_FC},
    {5, "TVX-F200-02", "Zevrin Example 4Gb Fibre Channel Module B", MODULE_TYPE_ZV_FC},
    {6, "TVX-F200-03", "Zevrin Example 4Gb Fibre Channel Module C", MODULE_TYPE_ZV_FC},
    {7, "TVX-F300-01", "Zevrin Example 8Gb Fibre Channel Module", MODULE_TYPE_ZV_FC2},
    {8, "TVX-F400-01", "Zevrin Example 16Gb Fibre Channel Module A", MODULE_TYPE_ZV_FC3},
    {9, "TVX-F400-02", "Zevrin Example 16Gb Fibre Channel Module B", MODULE_TYPE_ZV_FC3},
    {10, "TVX-C500-01", "Zevrin Example Converged Ethernet Module", MODULE_TYPE_ZV_ENETFCOE},
    {11, "TVX-R600-01", "Zevrin Example Rack Ethernet Module", MODULE_TYPE_ZV_RACK},
    {12, "TVX-G700-01", "Zevrin Example Gen2 Ethernet Module", MODULE_TYPE_ZV_G2ENET},
    {13, "TVX-G800-01", "Zevrin Example Gen2 Converged Module A", MODULE_TYPE_ZV_G2ENETFCOE},
    {14, "TVX-G800-02", "Zevrin Example Gen2 Converged Module B", MODULE_TYPE_ZV_G2ENETFCOE},
    {15, "", "", MODULE_TYPE_NONE},
}};

int lookupModuleType(std::string_view partNumber)
{
    for (const ModuleModel& row : ModuleModelTable) {
        // The terminating row has an empty part number; an empty query must
        // not match it as if it were a model.
        if (row.moduleType == MODULE_TYPE_NONE) {
            break;
        }
        // "TVX-F300-01" stops at row 7 and gives MODULE_TYPE_ZV_FC2 (2); "tvx-f300-01" runs on to
        // the terminating row.
        if (row.partNumber == partNumber) {
            return row.moduleType;
        }
    }
    return MODULE_TYPE_NONE;
}
