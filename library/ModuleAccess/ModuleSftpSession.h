// The SFTP session of one single-call module operation, as the module
// account: the SFTP subsystem and the SSH session end when it goes out of
// scope, on every path.
#pragma once

#include "ModuleAccess/CliCommands.h"
#include "ModuleAccess/TavuSftp.h"
#include "SecureBuffer.h"

#include <string>

class ModuleSftpSession {
public:
    ModuleSftpSession() = default;
    ~ModuleSftpSession()
    {
        sftp_.shutdown();
        sftp_.closeSession();
    }
    ModuleSftpSession(const ModuleSftpSession&) = delete;
    ModuleSftpSession& operator=(const ModuleSftpSession&) = delete;

    // TavuSftp::createSession's result.
    [[nodiscard]] int open(const std::string& address, const SecureBuffer& password)
    {
        return sftp_.createSession(address, cliModuleUser, password);
    }
    TavuSftp* operator->() { return &sftp_; }
    TavuSftp& sftp() { return sftp_; }

private:
    TavuSftp sftp_;
};
