/*
 * Holds the enumeration texts as fixed tables and turns a text back into its number. In the string
 * tables the number is not stored: it is the position, so inserting, removing or reordering an
 * entry renumbers those behind it. The one table with a gap in its numbers pairs them with the
 * texts instead, and an overload of the lookup reads that form. A table is a function-local
 * static, built on the first call and handed out by const reference, so callers share one copy and
 * other static initialisers can use it at any time.
 */
#include "Enumerations.h"

#include <algorithm>

namespace tavu::sim::enums {

const std::vector<Valued>& bwRole()
{
    // Position and value part ways at the last entry: ACTIVE is the fourth text, at position 3,
    // but has the value 4.
    static const std::vector<Valued> table{
        {0, "BW_ABSENT"}, {1, "STANDBY"}, {2, "TRANSITION"}, {4, "ACTIVE"}};
    return table;
}

const std::vector<std::string>& userAcl()
{
    // Runs from ADMINISTRATOR at 0 to ANONYMOUS at 3, so a larger number means fewer rights here.
    static const std::vector<std::string> table{"ADMINISTRATOR", "OPERATOR", "USER", "ANONYMOUS"};
    return table;
}

const std::vector<std::string>& opStatus()
{
    // OP_STATUS_UNKNOWN is 0, OP_STATUS_OK is 2 and the last text is 20. Lookups compare character
    // by character, so the spellings, with the hyphen in NON-RECOVERABLE, are part of the key.
    static const std::vector<std::string> table{"OP_STATUS_UNKNOWN",
                                                "OP_STATUS_OTHER",
                                                "OP_STATUS_OK",
                                                "OP_STATUS_DEGRADED",
                                                "OP_STATUS_STRESSED",
                                                "OP_STATUS_PREDICTIVE_FAILURE",
                                                "OP_STATUS_ERROR",
                                                "OP_STATUS_NON-RECOVERABLE_ERROR",
                                                "OP_STATUS_STARTING",
                                                "OP_STATUS_STOPPING",
                                                "OP_STATUS_STOPPED",
                                                "OP_STATUS_IN_SERVICE",
                                                "OP_STATUS_NO_CONTACT",
                                                "OP_STATUS_LOST_COMMUNICATION",
                                                "OP_STATUS_ABORTED",
                                                "OP_STATUS_DORMANT",
                                                "OP_STATUS_SUPPORTING_ENTITY_IN_ERROR",
                                                "OP_STATUS_COMPLETED",
                                                "OP_STATUS_POWER_MODE",
                                                "OP_STATUS_DMTF_RESERVED",
                                                "OP_STATUS_VENDER_RESERVED"};
    return table;
}

const std::vector<std::string>& presence()
{
    // Only the first two texts carry the PRESENCE_ prefix; a lookup needs the bare ABSENT (2),
    // PRESENT (3) or SUBSUMED (4).
    static const std::vector<std::string> table{"PRESENCE_NO_OP", "PRESENCE_UNKNOWN", "ABSENT",
                                                "PRESENT", "SUBSUMED"};
    return table;
}

const std::vector<std::string>& power()
{
    // POWER_ON is 2 and POWER_OFF is 3, so the number must not be used as an on/off flag: 0 and 1
    // are NO_OP and UNKNOWN.
    static const std::vector<std::string> table{"POWER_NO_OP", "POWER_UNKNOWN",    "POWER_ON",
                                                "POWER_OFF",   "POWER_STAGED_OFF", "POWER_REBOOT"};
    return table;
}

const std::vector<std::string>& interconnectTrayType()
{
    // The closing MAX entry takes position 7 and is found by a lookup like the other texts.
    static const std::vector<std::string> table{"INTERCONNECT_TRAY_TYPE_NO_CONNECTION",
                                                "INTERCONNECT_TRAY_TYPE_NIC",
                                                "INTERCONNECT_TRAY_TYPE_FC",
                                                "INTERCONNECT_TRAY_TYPE_10GETH",
                                                "INTERCONNECT_TRAY_TYPE_IB",
                                                "INTERCONNECT_TRAY_TYPE_PCIE",
                                                "INTERCONNECT_TRAY_TYPE_SAS",
                                                "INTERCONNECT_TRAY_TYPE_MAX"};
    return table;
}

const std::vector<std::string>& domainControlMode()
{
    // UNKNOWN stands last here, at 6, not at 0 as in some of the other tables, so a zero means
    // MODE-MASTER-LOCAL.
    static const std::vector<std::string> table{
        "MODE-MASTER-LOCAL",    "MODE-MASTER-REMOTE",    "MODE-SLAVE", "MODE-STANDBY",
        "MODE-POTENTIAL-LOCAL", "MODE-POTENTIAL-REMOTE", "UNKNOWN"};
    return table;
}

const std::vector<std::string>& externalManagerLockState()
{
    // Zero is UNLOCKED and UNKNOWN is 3, so a number left at zero reads as a definite state.
    static const std::vector<std::string> table{"UNLOCKED", "SUSPENDED", "LOCKED", "UNKNOWN"};
    return table;
}

const std::vector<std::string>& checkpointRedundancyState()
{
    // Unlike the lock states, this list starts with UNKNOWN at 0 and ends with REDUNDANT at 4.
    static const std::vector<std::string> table{"UNKNOWN", "REDUNDANCY-NOT-CONFIGURED",
                                                "CHECKPOINT-IN-QUEUE", "REDUNDANCY-PENDING",
                                                "REDUNDANT"};
    return table;
}

const std::vector<std::string>& importStatus()
{
    // The first two positions work like a boolean, 0 and 1, but UNKNOWN at 2 is a third case that
    // a plain truth test would take for imported.
    static const std::vector<std::string> table{"NOT-IMPORTED", "IMPORTED", "UNKNOWN"};
    return table;
}

const std::vector<std::string>& managedStatus()
{
    // The numbers do not rise with severity throughout: NORMAL is 0, CRITICAL 1 and WARNING 4, so
    // compare for equality and not with less or greater.
    static const std::vector<std::string> table{"NORMAL",  "CRITICAL", "MAJOR",    "MINOR",
                                                "WARNING", "INFO",     "DISABLED", "UNKNOWN"};
    return table;
}

const std::vector<std::string>& operationalStatus()
{
    // The values up to MISSING (11) are the ones the program looks at; both
    // domain-manager namespaces agree on them.
    static const std::vector<std::string> table{"UNKNOWN",
                                                "OK",
                                                "DEGRADED",
                                                "FAILED",
                                                "INCOMPATIBLE",
                                                "INCOMPATIBLE-FW-FAILOVER-CRITICAL",
                                                "INCOMPATIBLE-FW-FAILOVER-MAJOR",
                                                "INCOMPATIBLE-FW-LESS-CAPABLE",
                                                "INCOMPATIBLE-FW-MISMATCH",
                                                "DISABLED",
                                                "MISCONFIGURED",
                                                "MISSING",
                                                "NO-COMM",
                                                "UNAVAILABLE",
                                                "INITIALIZING"};
    return table;
}

const std::vector<std::string>& roleType()
{
    // ROLE-UNKNOWN keeps position 0, which puts ROLE-DOMAIN at 1 and ROLE-SERVER at 4.
    static const std::vector<std::string> table{"ROLE-UNKNOWN", "ROLE-DOMAIN", "ROLE-NETWORK",
                                                "ROLE-STORAGE", "ROLE-SERVER"};
    return table;
}

const std::vector<std::string>& operationType()
{
    // The rows are only layout; counting runs on across them, so OPERATION-RESTORE-CONFIG, first
    // in the second row, is 3.
    static const std::vector<std::string> table{
        "OPERATION-UNKNOWN",        "OPERATION-FIRMWARE-UPDATE", "OPERATION-SAVE-CONFIG",
        "OPERATION-RESTORE-CONFIG", "OPERATION-SUPPORT-FILES",   "OPERATION-PORT-MONITORING"};
    return table;
}

const std::vector<std::string>& moduleType()
{
    // Position counts, not the digit in the name: ZV-FC is 1, while ZV-FC2 and ZV-FC3 happen to
    // fall on 2 and 3.
    static const std::vector<std::string> table{"ZV-ENET",   "ZV-FC",        "ZV-FC2",
                                                "ZV-FC3",    "ZV-ENETFCOE",  "ZV-RACK",
                                                "ZV-G2ENET", "ZV-G2ENETFCOE"};
    return table;
}

// Drops the numbers and keeps the table's order. The result serves to check a text, not to find
// its value: for bwRole, ACTIVE lands at position 3, and the string overload of valueOf would
// answer 3 instead of 4.
std::vector<std::string> texts(const std::vector<Valued>& table)
{
    std::vector<std::string> out;
    for (const Valued& entry : table) {
        out.emplace_back(entry.text);
    }
    return out;
}

// Linear search for an exact, case-sensitive match; the first of two equal texts would win. In
// power(), "POWER_OFF" is found three places after the start and gives 3. An empty table gives -1.
int valueOf(const std::vector<std::string>& table, const std::string& text)
{
    const auto found = std::find(table.begin(), table.end(), text);
    return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

// Answers the stored number and not the position, so "ACTIVE" in bwRole gives 4.
int valueOf(const std::vector<Valued>& table, const std::string& text)
{
    for (const Valued& entry : table) {
        // The std::string on the left makes this a comparison of characters and not of pointers.
        if (text == entry.text) {
            return entry.value;
        }
    }
    return -1;
}

} // namespace tavu::sim::enums
