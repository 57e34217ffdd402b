// What an upgrade of the domain pair leaves behind when it stops between
// the backup's restart and the failover, read from the two modules: the
// backup already on the new firmware beside a primary still on the old one.
// Only that split, and only where the modules show that the run made it, may
// go on as an upgrade; every other split of the pair keeps the domain's
// configuration out of sync.
#pragma once

struct EnclosureInfo_t;

// Whether the modules of the enclosure's primary and backup bays hold what
// the upgrade's store left just before the backup's restart: the copy kept
// under rollbackConfigName (the primary's firmware version, the enclosure's
// serial number) on both modules, each a whole archive holding the same
// bytes as the primary's active archive, and the backup's active archive
// holding those bytes too. A module that is not present and powered on, a
// file that is missing, cannot be read or is not whole, or bytes that differ
// answer false (logged). Each module is read through one SFTP session as the
// module account; the local copies go on every way out. Main thread, before
// the run starts.
[[nodiscard]] bool readUpgradeSplitProof(EnclosureInfo_t& primaryEnclosure);
