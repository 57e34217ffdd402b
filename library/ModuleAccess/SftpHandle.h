// Closes an SFTP handle when the operation that opened it ends, on every
// path. Internal to TavuSftp.
#pragma once

#include "ModuleAccess/TavuSftp.h"

// How TavuSftp opens files: to read, or to write a new or emptied file.
inline constexpr unsigned long sftpReadFlag = LIBSSH2_FXF_READ;
inline constexpr unsigned long sftpWriteFlags =
    LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC;
inline constexpr long sftpFileMode = 0755;

class TavuSftp::Handle {
public:
    Handle(TavuSftp& owner, LIBSSH2_SFTP_HANDLE* handle) : owner_(owner), handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    [[nodiscard]] LIBSSH2_SFTP_HANDLE* get() const { return handle_; }
    [[nodiscard]] explicit operator bool() const { return handle_ != nullptr; }
    int close()
    {
        const int rc = owner_.closeHandle(handle_);
        handle_ = nullptr;
        return rc;
    }

private:
    TavuSftp& owner_;
    LIBSSH2_SFTP_HANDLE* handle_;
};
