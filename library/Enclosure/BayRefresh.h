// Writing a bay record that an update run shares between its threads and the
// status poll.
//
// A module is never read straight into its shared record: a reading takes
// seconds (SSH sessions, Bayward calls), and a reader on another thread would
// see the record half old and half new, or a text while it is reassigned. It
// is read into a local record that starts as a copy of the bay's module state,
// and the outcome goes into the bay in one step under the enclosure's
// exclusive lock. The record itself stays in its slot: whoever holds it never
// finds it freed or replaced.
#pragma once

#include "EnclosureRecords.h"
#include "Platform/WorkerThread.h"

#include <string>
#include <utility>

// Runs `write` with the enclosure's bays held exclusively, unless the calling
// worker thread was asked to stop: the run has marked its module lost, and
// nothing it still has to say reaches the bay. The check and the write are
// one step under the lock, as is the stop request with the marking of the
// module (ThreadStop.h). True when `write` ran.
template <typename Write> bool updateBay(const EnclosureInfo_t& enclosure, Write&& write)
{
    const auto hold = writeBays(enclosure);
    if (tavu::platform::currentThreadStopRequested()) {
        return false;
    }
    std::forward<Write>(write)();
    return true;
}

// A local record to read the bay's module into: the bay's module state and
// result text, copied with the bays held shared. Hands back the text as it
// was, for storeBayReading.
[[nodiscard]] std::string copyBayForReading(const EnclosureInfo_t& enclosure, const BayInfo_t& bay,
                                            BayInfo_t& local);

// Copies the module state of `local` into `bay`, and its result text when it
// differs from `textBefore`, through updateBay.
void storeBayReading(const EnclosureInfo_t& enclosure, BayInfo_t& bay, const BayInfo_t& local,
                     const std::string& textBefore);

// Re-reads the bay's module: `read` (int(BayInfo_t& local)) fills the local
// record, and whatever it read, also on failure, goes into the bay as the
// reading left it. Returns read's result.
template <typename Read>
[[nodiscard]] int refreshBay(const EnclosureInfo_t& enclosure, BayInfo_t& bay, Read&& read)
{
    BayInfo_t local;
    const std::string textBefore = copyBayForReading(enclosure, bay, local);
    const int result = std::forward<Read>(read)(local);
    storeBayReading(enclosure, bay, local, textBefore);
    return result;
}
