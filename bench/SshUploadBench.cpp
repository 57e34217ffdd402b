// Uploads to modules with TavuSftp or TavuScp, for the upload benchmarks:
// prints the seconds they took and the process's peak resident memory.
//
//   ssh_upload_bench sftp|scp ADDRESS[,ADDRESS...] USER LOCAL REMOTE
//
// The password comes on standard input. With several addresses the file
// goes to every one of them at once, each over its own session in its own
// thread, as the module threads of an update copy their images: the time
// is the whole span.
#include "ModuleAccess/TavuScp.h"
#include "ModuleAccess/TavuSftp.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

int upload(const std::string& kind, const std::string& address, const std::string& user,
           const SecureBuffer& password, const std::string& local, const std::string& remote)
{
    if (kind == "sftp") {
        TavuSftp sftp;
        const int result = sftp.createSession(address, user, password);
        return result != 0 ? result : sftp.upload(local, remote);
    }
    TavuScp scp;
    const int result = scp.createSession(address, user, password);
    return result != 0 ? result : scp.sendFile(local, remote);
}

std::vector<std::string> splitAddresses(const std::string& text)
{
    std::vector<std::string> addresses;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        addresses.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) {
            return addresses;
        }
        from = comma + 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6 || (std::string(argv[1]) != "sftp" && std::string(argv[1]) != "scp")) {
        std::cerr << "usage: ssh_upload_bench sftp|scp ADDRESS[,ADDRESS...] USER LOCAL REMOTE\n";
        return 2;
    }
    const std::string kind = argv[1];
    std::string passwordText;
    std::getline(std::cin, passwordText);
    const SecureBuffer password(passwordText.c_str());
    passwordText.assign(passwordText.size(), '\0');

    const std::vector<std::string> addresses = splitAddresses(argv[2]);
    std::vector<int> results(addresses.size(), -1);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        threads.emplace_back([i, &kind, &addresses, &results, &password, argv] {
            results[i] = upload(kind, addresses[i], argv[3], password, argv[4], argv[5]);
        });
    }
    int result = 0;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i].join();
        if (result == 0) {
            result = results[i];
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("result %d seconds %.3f maxrss_kb %ld\n", result, seconds.count(), usage.ru_maxrss);
    return result == 0 ? 0 : 1;
}
