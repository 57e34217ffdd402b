// The orders in which the Ethernet modules of a run are activated (-oe), and
// the steps they share. The modules of a ZV domain run its domain manager:
// the serial and odd-even orders keep the domain up by restarting the backup
// domain-manager module first, moving the primary role to it, restarting the
// former primary, and only then the other modules, one by one (serial) or
// the odd bays and then the even bays with a checkpoint wait after each
// group (odd-even). Parallel restarts every module at once; manual none.
//
// All of them run on the update monitor's thread and report the activation
// progress in the primary enclosure's updatePercent. Results are codes of
// the error table: 0 every module of the order activated; 1 a module failed
// (its own record holds why); 85 no primary enclosure; 100 the
// domain-manager pair was not activated (the driver then stops every further
// activation); the checkpoint wait's code when the domain's configuration
// did not settle; 205 the rollback road failed.
#pragma once

#include "Enclosure/BayPosition.h"

#include <vector>

struct EnclosureInfo_t;
struct UpdateMonitorContext;

// One group with every pending module of every enclosure, the pair
// included; progress 35 once started, 50 at the end. The group's result.
[[nodiscard]] int activateEnetParallel(UpdateMonitorContext& monitor);

// The pair (unless on a rollback downgrade), progress 30, then every other
// pending module alone, the delay after each (the last one included). The
// last module's result.
[[nodiscard]] int activateEnetSerial(UpdateMonitorContext& monitor);

// The pair, the odd group, the delay, a checkpoint wait, the even group and
// a checkpoint wait (progress 30 to 50); on a rollback downgrade the
// rollback road instead.
[[nodiscard]] int activateEnetOddEven(UpdateMonitorContext& monitor);

// Restarts nothing: the operator activates the modules. Every Ethernet module
// whose image waits for activation gets result 0. Always 0.
[[nodiscard]] int activateEnetManual(UpdateMonitorContext& monitor);

// The domain-manager pair of `primary` (its primaryModuleIndex and
// backupModuleIndex), each module activated directly on this thread: the
// backup when pending, then in a ZV domain a checkpoint validation, a forced
// failover to the restarted backup and another validation, then the former
// primary, its role and a last validation. 0; 1 an activation failed; 150 no
// primary domain-manager module; 211 the primary came back in another role;
// the validation's or the failover's code; 220 in a ZV domain the primary
// is pending but the enclosure has no record of the backup's bay: nothing is
// restarted. Without a module in the backup's bay the primary is restarted
// directly, without checkpoint validation or failover.
[[nodiscard]] int activatePrimaryAndBackup(EnclosureInfo_t& primary, UpdateMonitorContext& monitor);

// On a rollback downgrade: the odd group without the primary enclosure's
// lowest Ethernet bay, that bay alone (it must come up as the primary), the
// delay, a checkpoint wait with the odd side managed, the even group and a
// last checkpoint wait. 0; 150; 203 the lowest bay failed; 204 the odd
// group failed; the checkpoint wait's code; the even group's result.
[[nodiscard]] int activateEnetForRollback(EnclosureInfo_t& primary, UpdateMonitorContext& monitor);

// Whether a rollback restore onto the lower of the pair positions
// `firstPosition` and `secondPosition` serves the rollback road: that module
// is the primary enclosure's lowest Ethernet bay and waits for activation,
// so the road restarts it into the restored configuration. False (logged
// why) otherwise: nothing is to be restored.
[[nodiscard]] bool lowestBayAwaitsRollback(const EnclosureInfo_t& primary, int firstPosition,
                                           int secondPosition);

// The rollback road's first step in every order that restarts modules: the
// primary enclosure's lowest Ethernet bay alone (activateLowestEnetBay), which
// must wait for activation, be restarted and come up as the primary on the
// restored configuration; the restore's undo material then goes
// (PairRoles::commitRollback). 0; 203 the lowest bay did not wait for
// activation or failed: the restore is undone at the run's end, unless the
// bay's restart was asked for, which keeps the restored archive and tells
// the operator (PairRoles::keepRestoredArchive).
[[nodiscard]] int activateLowestForRollback(EnclosureInfo_t& primary,
                                            UpdateMonitorContext& monitor);

// The position of the primary enclosure's lowest present Ethernet bay, which
// the rollback road activates on its own; empty when it has none.
[[nodiscard]] std::vector<BayPosition> rollbackLowestBay(const EnclosureInfo_t& primary);

// Activates the enclosure's lowest present Ethernet bay directly when it is
// pending and, in a ZV domain, waits for it to take the primary role. No
// delay. 0; 1 no such bay, or its activation failed; the role wait's code.
[[nodiscard]] int activateLowestEnetBay(EnclosureInfo_t& enclosure);
