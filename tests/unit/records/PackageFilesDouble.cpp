#include "PackageFilesDouble.h"

#include "PackageFiles.h"

#include <filesystem>
#include <system_error>

namespace records_test {

std::vector<std::string>& packageDeletionDirectories()
{
    static std::vector<std::string> directories;
    return directories;
}

} // namespace records_test

// Like the real removal: by name, relative to the current directory.
void deletePackageFiles()
{
    std::error_code error;
    records_test::packageDeletionDirectories().push_back(
        std::filesystem::current_path(error).string());
    std::filesystem::remove(records_test::packageMemberName, error);
}
