// Sends one local file to a module by SCP over a TavuSsh session (for modules
// that take their image that way).
#pragma once

#include "ModuleAccess/TavuSsh.h"

#include <string>

class TavuScp : public TavuSsh {
public:
    // Mode of the file on the module (rwxr--r--).
    static constexpr int remoteFileMode = 0744;

    // Sends `localPath` as `remotePath`, announcing the local file's size
    // and no times. 0 only once the module has confirmed the whole file and
    // its receiving end exited cleanly; 229 on any failure (cause in the
    // library log). The session stays open for the caller.
    [[nodiscard]] int sendFile(const std::string& localPath, const std::string& remotePath);

private:
    [[nodiscard]] LIBSSH2_CHANNEL* openSendChannel(const std::string& remotePath,
                                                   std::int64_t size);
    [[nodiscard]] int copyFile(std::FILE* file, LIBSSH2_CHANNEL* channel,
                               const std::string& localPath);
    [[nodiscard]] bool confirmed(LIBSSH2_CHANNEL* channel, const std::string& remotePath);
    [[nodiscard]] bool closeChannel(LIBSSH2_CHANNEL* channel);
};
