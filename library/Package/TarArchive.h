// Extraction from and packing of tar archives in the GNU layout: the firmware
// package, the image tree inside it and the domain configuration archive.
// Archives are streamed; no member and no archive is held in memory whole.
// Relative names are relative to the current directory (the work directory).
#pragma once

#include <cstddef>
#include <string>

namespace tavu::package {
class WriteBudget;
}

// The deepest entry untarAll creates, in path components below its target:
// far more than any image tree holds, and few enough that every path stays
// short of the system's limits and every walk down it cheap.
inline constexpr std::size_t maxTarTreeDepth = 64;

// Extracts the first regular-file entry named exactly `member` into the
// current directory under that name (an existing file is replaced; a
// symbolic link in its place is refused, never followed). `member` must be a
// plain file name (isPlainFileName). The header after the member must be
// sound (or the archive end there): a member followed by damage cannot be
// trusted to have its own size. With a `budget`, the member's size is taken
// from it before anything is written.
// Returns 0 (codes by name in PackageResults.h); 4 when `member` is not a plain file name; 7 when
// the archive holds no such entry; 8 when the archive is damaged, truncated or cannot be read, at
// the member or right after it; 23 when the archive or the member file cannot be opened; 1 when
// the member file cannot be written or closed; 212 when the budget cannot take the member. On any
// failure after the member file was created, it is removed.
[[nodiscard]] int untarMember(const std::string& member, const std::string& archive,
                              tavu::package::WriteBudget* budget = nullptr);

// Extracts every directory and regular file of `archive` below `directory`,
// which must exist. A leading "./" and any "." component of an entry name are
// dropped; names that are absolute or hold a ".." component are refused, and
// no path is followed through a symbolic link, so nothing is written outside
// `directory`. Names of more than maxTarTreeDepth components are refused.
// Link, device and other special entries are logged and not created. Missing
// parent directories are created. With a `budget`, each entry takes
// treeEntryCostBytes and its content's size from it before it is created.
// Returns 0; 8 when the archive cannot be read; 23 when the archive, the
// target directory or an entry's path cannot be opened or created; 136 when
// the file is no tar archive, is damaged or truncated, lacks its end block,
// holds a refused name or an entry the budget cannot take; 1 when an
// extracted file cannot be written or closed. A file being written when the
// failure struck is removed; entries extracted before it stay.
[[nodiscard]] int untarAll(const std::string& archive, const std::string& directory,
                           tavu::package::WriteBudget* budget = nullptr);

// Packs the tree below `directory` into `archive`: its directories (mode
// 0770), then its files (0600 when the name contains "userDb/users", else
// 0666), in the order of listDirectory, names beginning with "." left out.
// Entry names are "./" and the path relative to `directory`; names of 100
// characters or more travel in a GNU "././@LongLink" entry. Only directories
// and regular files can be packed.
// Returns 0, or 1 when the tree cannot be listed, a file cannot be read (or
// is not a regular file, or changes size while read) or the archive cannot
// be created, written or closed; on failure the archive is removed.
[[nodiscard]] int tarDirectory(const std::string& directory, const std::string& archive);

// Whether `archive` is a whole gzip-compressed tar: the gzip data complete
// (its length and check sum), every tar header sound, every member's content
// there and the end block reached. Decompresses beside the archive (its name
// + ".check.tar", removed again). 0 whole; 1 not (logged).
[[nodiscard]] int checkWholeGzipTar(const std::string& archive);

// A name that stays in the directory it is used in: not empty, not "." or
// "..", no '/' or '\\', no control character.
[[nodiscard]] bool isPlainFileName(const std::string& name);
