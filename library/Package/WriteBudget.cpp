/*
 * Turns a package's size into a capped byte budget and deducts requested amounts from it.
 */
#include "Package/WriteBudget.h"

#include "Package/Compression.h"

namespace tavu::package {

WriteBudget WriteBudget::forPackage(std::uint64_t packageBytes)
{
    // Comparing through a division first keeps the product below from overflowing.
    if (packageBytes >= (maxPackageWriteBytes - bzip2ExpansionSlackBytes) / maxBzip2Expansion) {
        return WriteBudget(maxPackageWriteBytes);
    }
    return WriteBudget(packageBytes * maxBzip2Expansion + bzip2ExpansionSlackBytes);
}

bool WriteBudget::take(std::uint64_t bytes)
{
    if (bytes > remaining()) {
        return false;
    }
    used_ += bytes;
    return true;
}

} // namespace tavu::package
