// The monitor of an update run: the one thread that carries a run from the
// module transfers to its end.
#pragma once

#include "Update/UpdateContext.h"

// Keeps the staging modules' FTP service on, logs progress every second,
// stops a module thread whose module failed to answer more than five polls,
// waits for every module thread, switches the staging FTP services off,
// activates the Ethernet and then the Fibre Channel modules, copies every
// module's result into its bay (updateThreadStatus) and frees the records,
// writes the summary and then sets runFinished. 140 when a module or an
// activation driver failed, else 0; 85 without a primary enclosure, or the
// FTP switch-off's code, and those runs end too: the results are copied,
// the summary is written and runFinished is set, without activation. A null
// record is the fatal assertion.
[[nodiscard]] int updateMonitorThread(UpdateMonitorContext* monitor);
