// The pipeline's workers and its scan for jobs.
#include "Package/Bzip2Pipeline.h"

#include <algorithm>

namespace tavu::package::parallel {

bool Pipeline::startWorkers(unsigned count)
{
    for (unsigned i = 0; i < count; ++i) {
        auto worker = std::make_unique<platform::WorkerThread>();
        int error = 0;
        if (worker->start([this](platform::WorkerThread&) { workerLoop(); }, error) != 0) {
            break;
        }
        workers_.push_back(std::move(worker));
    }
    return !workers_.empty();
}

void Pipeline::stopWorkers()
{
    pool_.stop();
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stop_ = true;
    }
    workReady_.notify_all();
    for (auto& worker : workers_) {
        (void)worker->join();
    }
    workers_.clear();
}

void Pipeline::workerLoop()
{
    for (;;) {
        Job job;
        std::uint64_t id = 0;
        {
            std::unique_lock<std::mutex> guard(lock_);
            workReady_.wait(guard, [this] { return stop_ || !queue_.empty(); });
            if (stop_) {
                return;
            }
            id = queue_.front();
            queue_.pop_front();
            job = ring_[id % ring_.size()].job;
        }
        BlockDecode decoded;
        BlockPieceLender lender(pool_, id);
        if (decodeBlockRange(source_, job.startBit, job.endBit, level_, keepBytes_, outputLimit_,
                             lender, decoded) != 0) {
            release(decoded);
            decoded = BlockDecode{};
        }
        {
            const std::lock_guard<std::mutex> guard(lock_);
            Slot& slot = ring_[id % ring_.size()];
            slot.decoded = std::move(decoded);
            slot.done = true;
        }
        resultReady_.notify_all();
    }
}

// The scan stands at `candidate`: a block starts there, or an end marker.
void Pipeline::moveTo(const MagicCandidate& candidate)
{
    at_ = candidate;
    scan_ = candidate.kind == MagicKind::block ? Scan::afterBlock : Scan::endMarker;
}

Job Pipeline::nextJob()
{
    Job job;
    MagicCandidate next{};
    switch (scan_) {
    case Scan::first:
        // The stream's first block, or its end marker, follows the header.
        if (scanner_.next(next) != 1 || next.bit != bzip2HeaderBits) {
            scan_ = Scan::done;
            return job;
        }
        moveTo(next);
        return nextJob();
    case Scan::afterBlock:
        job.startBit = at_.bit;
        if (scanner_.next(next) != 1 || next.bit - at_.bit > maxParallelBlockBytes * 8) {
            scan_ = Scan::done;
            return job;
        }
        job.kind = JobKind::block;
        job.endBit = next.bit;
        moveTo(next);
        return job;
    case Scan::endMarker:
        job.kind = JobKind::streamEnd;
        job.startBit = at_.bit;
        job.crcKnown =
            scanner_.readBits(at_.bit + bzip2MagicBits, bzip2CrcBits, job.streamCrc) == 0;
        // The scan goes on: a marker inside a block's data is passed over
        // by joining the ranges around it. What follows the true one (the
        // signature trailer) is scanned only as far as jobs run ahead of
        // the writer.
        scan_ = Scan::afterMarker;
        return job;
    case Scan::afterMarker:
        if (scanner_.next(next) != 1) {
            scan_ = Scan::done;
            return job;
        }
        moveTo(next);
        return nextJob();
    case Scan::done:
        break;
    }
    return job;
}

void Pipeline::produce()
{
    while (scan_ != Scan::done && produced_ < writing_ + ring_.size()) {
        const Job job = nextJob();
        {
            const std::lock_guard<std::mutex> guard(lock_);
            Slot& slot = ring_[produced_ % ring_.size()];
            release(slot.decoded); // none left: the writer gave them back
            slot = Slot{};
            slot.job = job;
            slot.done = job.kind != JobKind::block;
            if (job.kind == JobKind::block) {
                queue_.push_back(produced_);
            }
        }
        if (job.kind == JobKind::block) {
            workReady_.notify_one();
        }
        ++produced_;
    }
}

} // namespace tavu::package::parallel
