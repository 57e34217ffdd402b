// The decisions that the checks before and during an update share: which
// package image serves a module, whether a Fibre Channel module needs a hard
// reset, and whether a checkpoint validation or a previous-update check is
// needed. They keep no state; they read the loaded package's images and the
// bay records, and write only the bay fields named below.
#pragma once

#include "EnclosureRecords.h"
#include "Package/PackageDescription.h"

#include <vector>

// `image` = the first image of module type `moduleType`, or null when the
// package has none. 0 for the types 0 to 7; 17 (logged "Unsupported module
// type passed") with a null image for any other.
[[nodiscard]] int getPackageImage(const ImageInfo*& image, const std::vector<ImageInfo>& images,
                                  int moduleType);

// True when the package has an image for the bay's module type, whether or
// not the image lists the bay's part number. Writes packageSupportsModule (1
// only when a part number of the image equals the bay's, case ignored; 0
// first) and then packageImageName; sets hardResetRequired, never clears it:
// when the image's soft-reset threshold and the installed revision are both
// non-zero numbers and the threshold is the greater, or when the installed
// full version text sorts after the image's "version build" text byte by
// byte (a newer or equal-prefix-longer text is taken as a step back).
[[nodiscard]] bool checkImageVersion(BayInfo_t& bay, const std::vector<ImageInfo>& images);

// For the backup module's bay (null: no bay). Returns 1 with `needed` false
// for no bay; 0 with `needed` false when no module is present or the bay is
// above bay 2 and runs firmware below 3.0 (such modules keep no checkpoint
// there); otherwise `needed` as given and 0, or 1 when the bay's version text
// is not "major.minor build".
[[nodiscard]] int isBackupCheckpointCheckNeeded(const BayInfo_t* bay, bool& needed);

// Whether the checkpoint of `bay` must be validated before it is touched:
// `needed` false (result 0) when the backup rule above says so, when
// `checkAnyRole` is false and the bay is not the backup, or when `flags`
// hold FORCE_OVERRIDE_CHECKPOINT; otherwise `needed` as given, with the
// result of the backup rule.
[[nodiscard]] int isCheckpointCheckNeeded(const BayInfo_t& bay, unsigned flags, bool& needed,
                                          bool checkAnyRole);

// Whether an earlier, unfinished update of the bay's module must be looked
// for: never with FORCE_SKIP_PREVIOUS_UPDATE_CHECK; only for Ethernet kinds
// whose information could be read.
[[nodiscard]] bool isPreviousUpdateCheckNeeded(const BayInfo_t& bay, unsigned flags);
