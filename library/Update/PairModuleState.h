// What the parts of the domain pair's take-back (PairRoles) share about a
// module of the pair.
#pragma once

struct BayInfo_t;

// The module has an image staged that its next restart boots: applied by
// this run and not restarted since (a restart that came back on its previous
// image dropped it).
[[nodiscard]] bool bootsStagedImage(const BayInfo_t* bay);
