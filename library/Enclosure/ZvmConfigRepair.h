// The repair of the domain configuration archive for the 4.30 upgrade
// network issue, and the name of the archive's rollback copy on a module.
#pragma once

#include "EnclosureRecords.h"

#include <string>
#include <vector>

class TavuSftp;

// How the repair makes a network record's GUID and Id agree.
enum NetworkRepairMode : int {
    NETWORK_REPAIR_NONE = 0,
    // Not managed by the multi-domain manager: the Id takes the GUID's value.
    NETWORK_REPAIR_ID_FROM_GUID = 1,
    // Managed by it: the GUID takes the Id's value, in the network record and
    // wherever else the domain's records mention that GUID.
    NETWORK_REPAIR_GUID_FROM_ID = 2,
};

// Downloads the archive from the enclosure's primary module, repairs every
// affected network record, rebuilds the archive and puts it on the primary
// module and, when present and powered on, the backup module. Each module
// keeps its old archive until the new one is there whole. Removes every
// working file it made. 0; 4 for another mode; 1 a module not known or a
// left-over "Config" directory; the SFTP session's code; the failing step's
// code (a failure on the backup module comes after the primary holds the
// new archive).
[[nodiscard]] int repairZvmConfigArchive(EnclosureInfo_t& enclosure, int mode);

// Repairs every network record of the extracted archive whose GUID differs
// from its Id. Always 0.
int fixNetworkConfig(int mode);

// Mode 1: the record's Id line takes the GUID's value, and nothing else in
// the record changes. Mode 2: the GUID text becomes the Id text in every
// line of the record. Other modes: nothing.
void replaceNetworkReference(const std::string& path, int mode, const std::string& guid,
                             const std::string& id);

// Mode 2 only: in every record below `directory` that mentions the GUID text,
// each line's first GUID becomes the Id text.
void fixOtherNetworkReferences(const std::string& directory, int mode, const std::string& id,
                               const std::string& guid);

// Packs "Config" into "config.tar" (members "./" + relative path, as the
// modules' archives have them) and "configNew.dat", checks that the new
// archive holds the same members as the downloaded one, and replaces the
// module's archive with it. 0, 1 (packing, or members lost), or the
// replacing upload's code.
[[nodiscard]] int uploadZvmConfig(TavuSftp& session);

// The names of the entries of a tar archive, without a leading "./" or a
// trailing "/" and without the "." entry, each followed by "/" for a
// directory; in archive order. 0, or 1 (logged) when the archive cannot be
// read whole.
[[nodiscard]] int listTarMembers(const std::string& archive, std::vector<std::string>& members);

// Splits a rollback copy's name ("zvmConfig-" version "-" serial [ "-"
// third ] ".tgz") into its pieces; only a ".tgz" ending is cut, from the
// third piece when there is one, else from the second.
void splitRollbackConfigName(const std::string& fileName, std::string& first, std::string& second,
                             std::string& third);

// Finds the rollback copy of the archive on the bay's module
// ("/images/archives/zvmConfig-...") and splits its name. A replacement of
// a kept copy that was cut off is finished first (finishKeptReplacements),
// so that a copy left aside is found under its own name. 0; 7
// (TavuSftp::nothingMatched) when the module keeps no copy, pieces empty:
// no rollback is possible, which is no failure; the SFTP session's code, or
// 1 when the directory cannot be listed (pieces empty).
[[nodiscard]] int getRollbackConfigFileName(const BayInfo_t& bay, std::string& first,
                                            std::string& second, std::string& third);

// Whether the bay's module keeps a rollback copy of the archive for
// `version` ("/images/archives/zvmConfig-" version "-..."), by its name.
// 0 with `keeps`; the SFTP session's code, or 1 when the directory cannot be
// listed.
[[nodiscard]] int keepsRollbackCopyFor(const BayInfo_t& bay, const std::string& version,
                                       bool& keeps);
