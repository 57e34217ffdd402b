// What one package load may write. Every file of every stage takes from one
// budget sized by the package file itself: the decompressed archive, each
// member taken out of it, the ZV-FC2 image's own archive and its tree. So a
// stage nested inside the package can never write more than the package
// could expand to as a whole, however its inner sizes are dressed up (a
// member padded with zeros that compress to nothing, names repeated in the
// descriptor).
#pragma once

#include <cstdint>

namespace tavu::package {

class WriteBudget {
public:
    explicit WriteBudget(std::uint64_t limitBytes) : limit_(limitBytes) {}

    // The budget of a package file of `packageBytes`: maxBzip2Expansion times
    // its size plus bzip2ExpansionSlackBytes (Compression.h), at most
    // maxPackageWriteBytes.
    [[nodiscard]] static WriteBudget forPackage(std::uint64_t packageBytes);

    [[nodiscard]] std::uint64_t limit() const { return limit_; }
    [[nodiscard]] std::uint64_t remaining() const { return limit_ - used_; }

    // Takes `bytes` from what is left; false, taking nothing, when fewer
    // are left.
    [[nodiscard]] bool take(std::uint64_t bytes);

private:
    std::uint64_t limit_;
    std::uint64_t used_ = 0;
};

// The most one package load writes, whatever the package's size: three times
// what a lone bzip2 file may expand to (maxBzip2OutputBytes), as a real
// package's load writes about three times its archive (the verified payload,
// the decompressed archive, the members taken out of it). So the shared
// budget refuses no package whose archive one stage alone would have taken.
inline constexpr std::uint64_t maxPackageWriteBytes = 12ULL * 1024 * 1024 * 1024;

// Each entry of a tree that is unpacked costs this much of the budget besides
// its content (its header's size), so that a tree of countless empty files
// is bounded too.
inline constexpr std::uint64_t treeEntryCostBytes = 512;

} // namespace tavu::package
