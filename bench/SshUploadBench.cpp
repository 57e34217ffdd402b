// One upload to a module with TavuSftp or TavuScp, for the upload
// benchmarks: prints the seconds it took and the process's peak resident
// memory.
//
//   ssh_upload_bench sftp|scp ADDRESS USER LOCAL REMOTE   (password on stdin)
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::cerr << "usage: ssh_upload_bench sftp|scp ADDRESS USER LOCAL REMOTE\n";
        return 2;
    }
    const std::string kind = argv[1];
    std::string passwordText;
    std::getline(std::cin, passwordText);
    const SecureBuffer password(passwordText.c_str());
    passwordText.assign(passwordText.size(), '\0');

    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    if (kind == "sftp") {
        TavuSftp sftp;
        result = sftp.createSession(argv[2], argv[3], password);
        if (result == 0) {
            result = sftp.upload(argv[4], argv[5]);
        }
    } else {
        TavuScp scp;
        result = scp.createSession(argv[2], argv[3], password);
        if (result == 0) {
            result = scp.sendFile(argv[4], argv[5]);
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("result %d seconds %.3f maxrss_kb %ld\n", result, seconds.count(), usage.ru_maxrss);
    return result == 0 ? 0 : 1;
}
