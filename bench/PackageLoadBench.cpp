// Loads one package with the library's loader (signature check, unpacking,
// release notes, descriptor) from inside WORK_DIR, whose parent takes the
// release notes, and prints the seconds it took, the peak resident memory and
// whether the signature verified: "seconds S maxrss_kb M verified V".
//   package_load_bench PACKAGE WORK_DIR
#include "Package/PackageLoad.h"

#include "TavuContext.h"
#include "TavuErrors.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: package_load_bench PACKAGE WORK_DIR\n");
        return 2;
    }
    if (chdir(argv[2]) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    TavuContext context;
    PackageDescription description;
    bool verified = false;
    const auto start = std::chrono::steady_clock::now();
    const int rc = loadFirmwarePackage(context, argv[1], description, verified);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rc != 0) {
        std::fprintf(stderr, "load failed: %d %s\n", rc, tavuErrorMessages[rc]);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.4f maxrss_kb %ld verified %d\n", took.count(), usage.ru_maxrss,
                verified ? 1 : 0);
    return 0;
}
