// Domain configuration archives for the archive tests, built at test time
// from a small description with GNU tar, and the enclosure model that points
// at the farm's modules.
#pragma once

#include "SshLab.h"
#include "TavuContext.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavu::test {

// Relative path below the archive's root to the file's bytes.
using ArchiveTree = std::map<std::string, std::string>;

// Several enclosures (one module record out of range, one with number 0),
// a physical record, three networks (one GUID equal to its Id, two not, one
// of those written with CR LF) and records that mention the two GUIDs.
[[nodiscard]] ArchiveTree domainTree();

// Writes `tree` below `directory` and packs it as the modules do
// ("tar -czf archive -C directory ."). Fails the test when tar fails.
void makeArchive(const ArchiveTree& tree, const std::string& directory, const std::string& archive);

// GNU tar's view of an archive: its member names without "./" and without a
// trailing "/", sorted, "." left out.
[[nodiscard]] std::vector<std::string> gnuTarNames(const std::string& archive);
// Extracts `archive` with GNU tar into the new directory `directory` and
// reads every regular file back as a tree.
[[nodiscard]] ArchiveTree gnuTarExtract(const std::string& archive, const std::string& directory);

// The farm's two domain modules of enclosure8-domain: bay 1 (primary) and
// bay 2 (backup), and the other Ethernet pair, bays 5 and 6.
inline constexpr const char* primaryAddress = "127.0.10.11";
inline constexpr const char* backupAddress = "127.0.10.12";

// A context of four enclosures: the first is the domain's primary enclosure
// with its farm modules (primary bay 1, backup bay 2, and bays 5 and 6); the
// second has records for bays 5 and 6 only.
[[nodiscard]] std::unique_ptr<TavuContext> makeDomainContext();

// The whole file; empty when it is missing.
[[nodiscard]] std::string readWholeFile(const std::string& path);

// A work directory ("work" in a scratch directory) made current for the
// object's lifetime.
class WorkDirectory {
public:
    WorkDirectory();
    ~WorkDirectory();
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;
    // The directory holding the work directory.
    [[nodiscard]] const std::string& parent() const { return scratch_.path(); }
    [[nodiscard]] std::string work() const { return parent() + "/work"; }
    // Names in the work directory.
    [[nodiscard]] std::vector<std::string> leftovers() const;

private:
    ScratchDir scratch_;
    std::string previous_;
};

} // namespace tavu::test
