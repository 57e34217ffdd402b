// The model of one enclosure built from its Bayward: what kind of enclosure
// it is, how many interconnect bays it has, and a bay record per bay with
// what the Bayward knows of its module and what the module reports itself.
#pragma once

#include "EnclosureRecords.h"

#include <cstdint>

// Attempts at a bay's tray status before the bay is given up, one second
// apart: the Bayward may be busy right after a module came or went.
inline constexpr int trayStatusAttempts = 30;
inline constexpr std::uint32_t trayStatusRetryDelayMs = 1000;

// The force flag "health": a module that is not operational is worked on.
inline constexpr unsigned updateFlagForceHealth = 0x20;

// Reads the enclosure's product name, serial number and name, sets its type
// and bay count from the product name ("tolk-l" 8 bays, "tolk-s" 4, a
// "Helmsor" rack manager the count its manager reports; anything else
// unsupported) and the session's endpoint kind. 0 or the failing call's code.
[[nodiscard]] int identifyEnclosure(EnclosureInfo_t& enclosure);

// True for the enclosure types the program supports; else false, logged.
[[nodiscard]] bool checkEnclosurePartNumber(const EnclosureInfo_t& enclosure);

// The presence value's name: "ERROR", "UNKNOWN", "ABSENT", "PRESENT",
// "SUBSUMED"; "UNKNOWN" for a value outside the table.
[[nodiscard]] const char* presenceName(int presence);

// A fresh bay record's starting values for `bayNumber`.
void initBayInfo(BayInfo_t& bay, int bayNumber);

// applicationSupportsModule: 1 when the part number is in the model table.
void checkModuleSupported(BayInfo_t& bay);

// True when the module can be worked on: present, powered on, operational
// (unless `updateFlags` forces "health") and read. Otherwise false with the
// reason in resultText and the log; a null bay is logged and false.
[[nodiscard]] bool checkModuleAccessible(BayInfo_t* bay, unsigned updateFlags);

// Reads bay `bayNumber` (1 to the enclosure's bayCount) into a new record,
// which replaces the slot's record in every case. The record, or null when
// the bay or its module could not be read (the slot's record then shows why:
// moduleInfoAvailable 0 and resultText). A bay that holds no workable module
// is returned with its presence name as resultText.
[[nodiscard]] BayInfo_t* fillBayInfo(EnclosureInfo_t& enclosure, int bayNumber,
                                     bool readCheckpoint);

// Reads the VLAN settings and every bay. The VLAN query's code: a bay that
// cannot be read does not fail the enclosure.
[[nodiscard]] int fillEnclosureTrayInfo(EnclosureInfo_t& enclosure, bool readCheckpoint);
