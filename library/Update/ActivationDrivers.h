// The two activation drivers that the update monitor runs once every module
// update thread has ended: the Ethernet modules first, then the Fibre
// Channel modules, each in the order the operator chose (-oe, -of). Both run
// on the monitor's thread and report the activation progress in the primary
// enclosure's updatePercent.
#pragma once

#include <string>

struct EnclosureInfo_t;
struct UpdateMonitorContext;

// Prepares the domain and activates the Ethernet modules: the stale
// configuration archive put back, the 4.30 archive repair, the archive kept
// for a later rollback (or the kept one restored on a rollback downgrade, or
// the old kept ones removed outside a domain), the domain-manager pair back
// in the auto role, a valid checkpoint, a new configuration backup after the
// repair, the order routine (EnetOrders.h) and the wait for the domain to
// recover. 1 when the run's activation must stop there (the Fibre Channel
// modules are then not activated): the stale archive not restored, the roles
// or the checkpoint not back, the domain-manager pair not activated, the
// manual order failed or an unknown order. Otherwise 0, also when a step
// ended the Ethernet activation before any module was restarted; each
// module's outcome is in its own record.
[[nodiscard]] int activateEnetModules(UpdateMonitorContext& monitor);

// Activates the Fibre Channel modules in the run's order (the hooks' Fibre
// Channel orders). 1 only for an unknown order; a failing order is logged and
// gives 0: each module's outcome is in its own record.
[[nodiscard]] int activateFcModules(UpdateMonitorContext& monitor);

// The firmware a rollback brings the lower module of the primary
// enclosure's domain pair to: the package's image for its type; empty when
// the run knows none.
[[nodiscard]] std::string rollbackOlderFirmware(const UpdateMonitorContext& monitor,
                                                const EnclosureInfo_t& primary);
