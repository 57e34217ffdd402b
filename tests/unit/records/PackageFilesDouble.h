// A double for the removal of the package members, whose loader is not built
// yet: it records where it was called, so tests can check that clean-up
// deletes package files only inside the work directory.
#pragma once

#include <string>
#include <vector>

namespace records_test {

// Current directory at each deletePackageFiles call.
std::vector<std::string>& packageDeletionDirectories();

// The package member name the removal double deletes.
inline constexpr const char* packageMemberName = "PackageDesc.xml";

} // namespace records_test
