// What a run on the domain pair leaves behind when it stops with the two
// modules on different firmware, read from the modules: only a split that
// the modules show a run of ours made may go on; every other split of the
// pair keeps the domain's configuration out of sync.
//
// - An upgrade stopped between the backup's restart and the failover: the
//   backup already on the new firmware beside a primary still on the old
//   one, both running on the configuration the upgrade's store kept for the
//   primary's firmware.
// - A rollback stopped once one module of the pair runs the older firmware
//   on the configuration kept for it, beside a primary still on the newer
//   one (the lowest bay restarted and stayed away while the primary role
//   moved, or the partner reset by the operator into the image the run
//   staged): a failover to the backup while the primary restarts lands on
//   the configuration kept for the backup's firmware.
#pragma once

struct EnclosureInfo_t;

// Which split the pair stands in, by the versions its modules run beside
// the package's.
enum class PairSplit {
    none,
    // The backup on the package's version, the primary on an older one.
    upgrade,
    // The backup on the package's version, the primary on a newer one.
    rollback,
};

// Whether the modules of the enclosure's primary and backup bays hold what
// a run of ours leaves in `split`. Each file must be a whole archive:
// - upgrade: the copy kept under rollbackConfigName (the primary's firmware
//   version, the enclosure's serial number) on the backup, and on the
//   primary unless the run could not reach it (then it has no such file),
//   each holding the same bytes as the primary's active archive, and the
//   backup's active archive holding those bytes too;
// - rollback: the primary keeps the copy named rollbackConfigName (the
//   backup's firmware version, the serial number), and the backup's active
//   archive holds exactly its bytes.
// PairSplit::none, a module that is not present and powered on, a version
// that is not known, a file that is missing, cannot be read or is not
// whole, or bytes that differ answer false (logged). Each module is read
// through one SFTP session as the module account; the local copies go on
// every way out. Main thread, before the run starts.
[[nodiscard]] bool readPairSplitProof(EnclosureInfo_t& primaryEnclosure, PairSplit split);
