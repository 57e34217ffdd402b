// Removal of the extracted members of a firmware package.
#pragma once

// Deletes the extracted package members (images, signatures, descriptor,
// release notes, per-type text files) from the current directory; missing
// files are passed over. Library clean-up calls it only while the current
// directory is the work directory.
void deletePackageFiles();
