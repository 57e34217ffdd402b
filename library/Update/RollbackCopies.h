// The rollback's precondition on the domain pair's kept configurations,
// checked before any image goes on: every kept copy that the rollback road
// may make a module's active archive reads as a whole archive. A copy cut
// short is otherwise found only when the restore reaches it, with the older
// image already applied on every module.
#pragma once

#include <string>
#include <vector>

struct EnclosureInfo_t;

// Reads, on each module of the primary enclosure's primary and backup bays
// that is present and powered on, the kept copy that the road makes active
// there: the lower module's (the restore's), and the higher module's when
// it is kept for `version` (a rollback that stops with the older image
// staged on it makes that copy active for its next reset). A module that
// keeps no copy has nothing to read. 0 when every such copy is whole;
// 234 otherwise, with `refusals` one text per copy (without the "ERROR: "
// prefix) that names the module and the file that is not whole or could not
// be read, and the partner's whole copy for the same firmware where there
// is one (logged). Each module is read through its own SFTP sessions as the
// module account; nothing on the modules changes, and the local copy goes
// on every way out.
[[nodiscard]] int checkRollbackCopiesWhole(EnclosureInfo_t& primaryEnclosure,
                                           const std::string& version,
                                           std::vector<std::string>& refusals);
