// The update thread of one Ethernet module: it checks that the module can
// and must be updated, takes the domain-manager pair out of its roles before
// the primary is touched, leaves a marker on the module for every stage it
// reaches (a later run reads them to find an update that did not finish),
// copies the image and "PackageDesc.xml" to the module and applies it there
// (a module of the domain pair once its partner's image has arrived too).
// The restart into the new firmware is activation's: this thread only marks
// the bay as waiting for it (imageApplied).
#pragma once

#include "Enclosure/ModuleIdentity.h"
#include "EnclosureRecords.h"

class PairImageGate;

// The thread's body, given the module's record (startModuleUpdates took its
// lock for this thread). Stores its result in the record's result, then
// gives the lock up, so a waiter that gets the lock reads the final bay
// fields. 0; 4 no enclosure or a bay outside it; 119 the module is not
// accessible; 129 not upgradable; 116 no update required; 85 no primary
// enclosure; 127 the primary domain manager could not be set to slave;
// otherwise updateEnetModule's code, with the bay's update_result 1 and its
// resultText "Firmware update failed". A null record is the fatal assertion.
int zvenetUpdateFwThread(ModuleUpdateContext* context);

// Copies and applies the image on the module in `bay` of `enclosure`;
// `enclosures` only serves to find the primary enclosure. On success the bay's updateState is
// 3 (activating) and imageApplied is set. 0; 85 no primary enclosure;
// transfer_imagefiles' code; 52 no command session; fw_exec_applyUpdate's
// code; 128 "apply.update" ended with a non-zero status; the progress read's
// code; 1 the module did not report its progress as exactly "100" after the
// apply, or, a module of the domain pair, its partner's image never arrived
// (`pairImages`, null outside a run: PairImageGate.h), and then nothing was
// applied. Every failure after the copy clears imageApplied.
[[nodiscard]] int updateEnetModule(const EnclosureInfo_t& enclosure, BayInfo_t& bay,
                                   const EnclosureList& enclosures,
                                   PairImageGate* pairImages = nullptr);
