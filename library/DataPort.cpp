#include "FtpPortCheck.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Enough to find a free port in any range that is not nearly full, few
// enough that a range that is full answers at once.
constexpr int maxDataPortAttempts = 256;

std::mt19937& portGenerator()
{
    // Per thread: FTP connection threads draw at the same time.
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

// The ports to try, in the order to try them: every inner port once in a
// random order when there are few, otherwise independent uniform draws.
std::vector<int> candidatePorts(int lowest, int highest)
{
    std::vector<int> ports;
    const int count = highest - lowest + 1;
    if (count <= maxDataPortAttempts) {
        ports.resize(static_cast<std::size_t>(count));
        std::iota(ports.begin(), ports.end(), lowest);
        std::shuffle(ports.begin(), ports.end(), portGenerator());
        return ports;
    }
    std::uniform_int_distribution<int> draw(lowest, highest);
    ports.reserve(maxDataPortAttempts);
    for (int i = 0; i < maxDataPortAttempts; ++i) {
        ports.push_back(draw(portGenerator()));
    }
    return ports;
}

} // namespace

int getDataPort(int& low, int& high, int first, int last, int& port)
{
    constexpr int highestPort = 65535;
    if (first < 0 || last > highestPort || last - first < 2) {
        TAVU_LOG("No data port strictly between %d and %d", first, last);
        return TAVU_INVALID_PARAMETER;
    }
    const std::vector<int> candidates = candidatePorts(first + 1, last - 1);
    for (const int candidate : candidates) {
        TAVU_LOG("Got data port %d", candidate);
        int inUse = 1;
        if (check_ftp_inUse(candidate, inUse) == 0 && inUse == 0) {
            TAVU_LOG("Port %d not in use. Passing it up.", candidate);
            port = candidate;
            high = candidate / 256;
            low = candidate % 256;
            return TAVU_SUCCESS;
        }
        TAVU_LOG("Port %d in use. Getting another.", candidate);
    }
    TAVU_LOG("No free data port between %d and %d after %zu attempts", first, last,
             candidates.size());
    return TAVU_FAILED;
}
