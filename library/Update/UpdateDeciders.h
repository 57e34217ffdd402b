// Small decisions of the update engine that the update information uses
// before any update starts: whether the program's FTP server is needed, and
// which Ethernet module stages the Fibre Channel images.
#pragma once

#include <string>
#include <vector>

struct EnclosureInfo_t;
struct TavuContext;

// Sets `required` when the selected modules need the program's FTP server:
// only when both Fibre Channel kinds are selected and the domain's backup
// module is not powered on to stage one of them. Always 0.
[[nodiscard]] int IsFtpServiceRequired(TavuContext& context,
                                       const std::vector<std::string>& selection, bool& required);

// The bay index (bay number - 1) of the primary enclosure's Ethernet module
// that stages images of Fibre Channel kind `kind` (1 or 2); 0, or 1 with
// `index` -1 when there is none.
[[nodiscard]] int findFcStagingModule(int& index, const EnclosureInfo_t& primary, int kind,
                                      bool fcSelected);
