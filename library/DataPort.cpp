/*
 * Looks for a free port strictly between two bounds and hands it back whole and split into two
 * bytes. findDataPort checks the range, takes a list of candidates in random order and probes them
 * one by one until one is free, the list ends or sockets run out. It logs nothing itself but
 * counts what it met in a DataPortSearch, from which logDataPortSearch later writes the lines.
 * getDataPort runs both in that order and fills its outputs only on success.
 */
#include "DataPort.h"

#include "FtpPortCheck.h"
#include "TavuErrors.h"
#include "TavuInit.h"
#include "TavuLog.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace {

// Enough to find a free port in any range that is not nearly full, few
// enough that a range that is full answers at once.
constexpr int maxDataPortAttempts = 256;
constexpr int highestPort = 65535;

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
    // Both bounds count here: 1001 to 1256 gives 256 ports, which are shuffled, and one port more
    // switches to random draws, which may repeat a port and miss others.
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

// The ends themselves are never tried, so 5000 to 5002 leaves just 5001, and 5000 to 5001 is
// refused. A range that passes gives candidatePorts at least one port, all within 1 to 65534.
bool rangeHasInnerPort(int first, int last)
{
    return first >= 0 && last <= highestPort && last - first >= 2;
}

} // namespace

int findDataPort(int first, int last, int& port, DataPortSearch& search)
{
    // Clears counts from an earlier search, so a caller may reuse the struct, and a refused range
    // reports zero attempts.
    search = {};
    if (!rangeHasInnerPort(first, last)) {
        return TAVU_INVALID_PARAMETER;
    }
    for (const int candidate : candidatePorts(first + 1, last - 1)) {
        ++search.attempts;
        int error = 0;
        switch (probeFtpPort(candidate, error)) {
        case PortProbe::free:
            port = candidate;
            return TAVU_SUCCESS;
        case PortProbe::inUse:
            ++search.inUse;
            break;
        case PortProbe::noSocket:
            ++search.unknown;
            if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) {
                search.shortage = error;
                return TAVU_FAILED;
            }
            break;
        case PortProbe::bindFailed:
            ++search.unknown;
            break;
        }
    }
    return TAVU_FAILED;
}

void logDataPortSearch(int result, int first, int last, int port, const DataPortSearch& search)
{
    if (result == TAVU_INVALID_PARAMETER) {
        TAVU_LOG("No data port strictly between %d and %d", first, last);
        return;
    }
    // Must come before the general failure line, which would otherwise report a shortage as a
    // range without a free port.
    if (result != TAVU_SUCCESS && search.shortage != 0) {
        TAVU_LOG("No data port between %d and %d: no socket to look with - %s", first, last,
                 std::strerror(search.shortage));
        return;
    }
    if (result != TAVU_SUCCESS) {
        TAVU_LOG("No free data port between %d and %d after %d attempts (%d in use, %d not "
                 "checkable)",
                 first, last, search.attempts, search.inUse, search.unknown);
        return;
    }
    // The successful probe is counted too, so one attempt means nothing was passed over.
    if (search.attempts > 1) {
        TAVU_LOG("Ports drawn before a free one: %d in use, %d not checkable", search.inUse,
                 search.unknown);
    }
    TAVU_LOG("Got data port %d", port);
    TAVU_LOG("Port %d not in use. Passing it up.", port);
}

int getDataPort(int& low, int& high, int first, int last, int& port)
{
    DataPortSearch search;
    int found = 0;
    const int result = findDataPort(first, last, found, search);
    logDataPortSearch(result, first, last, found, search);
    if (result != TAVU_SUCCESS) {
        return result;
    }
    port = found;
    // Port 50000 becomes high 195 and low 80, as 195 * 256 + 80 = 50000.
    high = found / 256;
    low = found % 256;
    return TAVU_SUCCESS;
}
