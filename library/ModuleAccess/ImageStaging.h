// Puts the images of an update where the modules take them from: the Fibre
// Channel images on an Ethernet module's "/images/archives/" (served to the
// Fibre Channel modules by that module's FTP service), and an Ethernet
// module's own image in its "/tmp/update.firmware/" with the package
// descriptor in "/tmp/queued.firmware/". Local names are package members in
// the current directory. Each call opens its own SFTP session as the module
// account and closes it again.
#pragma once

#include "Platform/Thread.h"
#include "SecureBuffer.h"

#include <string>

// The locks under which the Fibre Channel images are staged, one per image
// kind. They exist from program start; every staging of one kind runs under
// its lock, so however many update threads ask, one copies while the others
// wait and then find the image staged.
[[nodiscard]] tavu::platform::CriticalSection& fcImageLock();
[[nodiscard]] tavu::platform::CriticalSection& fc2ImageLock();

// Copies the ZV-FC image to "/images/archives/" + imageName, once per run:
// after the first success every call answers 0 at once. 0; 1 imageName is
// not a plain file name (nothing is sent); the session's or the upload's
// code (the next call tries again).
[[nodiscard]] int transfer_fc_image(const std::string& address, const std::string& imageName,
                                    const SecureBuffer& password);

// Copies the local tree "zvfc2" to "/images/archives/zvfc2" (an earlier tree
// there is removed first), once per run. imageName plays no part. 0; the
// session's code; uploadDirectory's code.
[[nodiscard]] int transfer_fc2_image(const std::string& address, const std::string& imageName,
                                     const SecureBuffer& password);

// Copies an Ethernet module's image to "/tmp/update.firmware/" + imageName,
// then "PackageDesc.xml" to "/tmp/queued.firmware/PackageDesc.xml". No lock:
// every Ethernet module gets its own copy. 0; 1 imageName is not a plain
// file name (nothing is sent); the session's or the failing upload's code.
[[nodiscard]] int transfer_imagefiles(const std::string& address, const std::string& imageName,
                                      const SecureBuffer& password);
