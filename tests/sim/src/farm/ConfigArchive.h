// The domain's configuration archive as a module keeps it: a gzip-compressed
// GNU tar of the domain's configuration records, each stored under "./".
#pragma once

#include "Scenario.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tavu::sim {

// Where the domain's primary module keeps the archive.
inline constexpr const char* kConfigArchivePath = "/images/archives/zvmConfig.tgz";

// The archive's bytes for `records` (member name -> text), in name order.
// Empty when compression fails.
[[nodiscard]] Bytes makeConfigArchive(const std::map<std::string, std::string>& records);

// The files a domain's primary module holds from the start: the archive
// (with the domain's fill record) and its kept rollback copy, if any.
[[nodiscard]] std::vector<std::pair<std::string, Bytes>> domainArchiveFiles(const Domain& domain);

} // namespace tavu::sim
