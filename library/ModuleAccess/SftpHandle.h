// Closes an SFTP handle when the operation that opened it ends, on every
// path. Internal to TavuSftp.
#pragma once

#include "ModuleAccess/TavuSftp.h"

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
