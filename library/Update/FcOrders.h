// The orders in which the Fibre Channel modules of a run are activated
// (-of): which modules form each group, the order of the groups, the -wf
// delay between them and the activation progress they report. Each group is
// handed to the activation groups, which run one activation thread per
// module. They run on the update monitor's thread and return when their last
// group has ended.
//
// A module waits for activation when its bay has a record, its image awaits
// activation (imageApplied) and it is a ZV-FC, ZV-FC2 or ZV-FC3. Results: 0;
// 1 when a module of the (last) group failed or the monitor was asked to stop
// during a -wf delay; 85 no primary enclosure
// (parallel and odd-even: nothing is activated).
#pragma once

struct UpdateMonitorContext;

// One group with every waiting module of every enclosure; progress 75 once
// started, 100 at the end.
[[nodiscard]] int activateFcParallel(UpdateMonitorContext& monitor);
// The odd bays of every enclosure, the delay, progress 75, then the even
// bays; the even group's result.
[[nodiscard]] int activateFcOddEven(UpdateMonitorContext& monitor);
// One module at a time, the delay after each (the last included); a
// module's failure never stops the sequence; the last module's result.
[[nodiscard]] int activateFcSerial(UpdateMonitorContext& monitor);
// Activates nothing: the operator activates the modules; their results are
// cleared as far as their update succeeded. Always 0.
[[nodiscard]] int activateFcManual(UpdateMonitorContext& monitor);
