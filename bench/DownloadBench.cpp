// Downloads one URL with the library's client and prints the seconds it
// took and the peak resident memory: "seconds S maxrss_kb M".
//   download_bench URL LOCAL_FILE
#include "Transfers/Download.h"

#include "TavuErrors.h"

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: download_bench URL LOCAL_FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const int rc = tavu::transfers::downloadUrl(argv[1], argv[2]);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (rc != 0) {
        std::fprintf(stderr, "download failed: %d %s\n", rc, tavuErrorMessages[rc]);
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.4f maxrss_kb %ld\n", took.count(), usage.ru_maxrss);
    return 0;
}
