#include "Package/ParallelBunzip2.h"

#include "Package/Bzip2Blocks.h"
#include "Package/Bzip2Resume.h"
#include "Package/Compression.h"
#include "Package/FileHandle.h"
#include "Platform/WorkerThread.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tavu::package {

namespace {

// What the ordered writer meets next in the stream.
enum class JobKind : std::uint8_t {
    block,     // a candidate range, decoded by a worker
    streamEnd, // an end marker and the combined CRC after it
    unknown,   // the scan cannot say (no next magic near enough, end of
               // file, a read error): the one-thread decoder must
};

struct Job {
    JobKind kind = JobKind::unknown;
    std::uint64_t startBit = 0;
    std::uint64_t endBit = 0;
    bool crcKnown = false; // streamEnd: the 32 bits after the marker exist
    std::uint32_t streamCrc = 0;
};

// Jobs in flight beyond one per worker: while the writer waits for the
// oldest, the workers that finished theirs go on with these.
constexpr std::size_t spareSlots = 3;

struct Slot {
    Job job;
    BlockDecode decoded;
    bool done = false;
};

// The one-thread decoder from the start of the file, writing only what
// follows the `skipBytes` bytes already in the target.
int decodeRestInOneThread(int sourceFd, int targetFd, std::uint64_t maxOutputBytes,
                          std::uint64_t skipBytes)
{
    const int copy = fcntl(sourceFd, F_DUPFD_CLOEXEC, 0);
    std::FILE* source = copy < 0 ? nullptr : fdopen(copy, "rb");
    if (source == nullptr) {
        const int error = errno;
        if (copy >= 0) {
            close(copy);
        }
        return -error;
    }
    // From the start; a pipe cannot seek, but it is read from the start
    // anyway (and never after a parallel start, which needs a regular file).
    int result = fseeko(source, 0, SEEK_SET) == 0 || skipBytes == 0 ? 0 : -errno;
    if (result == 0) {
        result = bunzip2Stream(source, targetFd, maxOutputBytes, skipBytes);
    }
    std::fclose(source);
    return result;
}

class Pipeline {
public:
    Pipeline(int sourceFd, int targetFd, std::uint64_t fileBytes, char level,
             std::uint64_t outputLimit, const ParallelBunzip2Options& options)
        : source_(sourceFd), target_(targetFd), level_(level), keepBytes_(options.keepBytes),
          outputLimit_(outputLimit), scanner_(sourceFd, fileBytes),
          pool_(poolPieces(options.keepBytes), reservedPieces(options.keepBytes)),
          ring_(static_cast<std::size_t>(options.workers) + spareSlots)
    {
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;
    ~Pipeline() { stopWorkers(); }

    // Starts up to `count` workers; false when not even one started.
    [[nodiscard]] bool startWorkers(unsigned count);

    // Writes verified blocks in order. True when the whole stream was written
    // and its CRC checked; false when the one-thread decoder must take over
    // after `written()` bytes.
    [[nodiscard]] bool run(int& writeError);

    // Bytes in the target: whole pieces of the one-thread decoder's size,
    // so that it can take over where they end.
    [[nodiscard]] std::uint64_t written() const { return flushed_; }
    [[nodiscard]] std::uint64_t blocksWritten() const { return blocksWritten_; }
    [[nodiscard]] std::uint64_t joinedRanges() const { return joinedRanges_; }
    [[nodiscard]] std::uint64_t decodedBytesHighWater() const
    {
        return static_cast<std::uint64_t>(pool_.highWater()) * decodedPieceBytes;
    }
    // Where the one-thread decoder takes up the stream: after the last block
    // written.
    [[nodiscard]] Bzip2ResumePoint resumePoint() const
    {
        Bzip2ResumePoint point;
        point.level = level_;
        point.bit = expectedBit_;
        point.combinedCrc = combinedCrc_;
        point.outputBytes = written_;
        point.unwritten = carry_;
        return point;
    }

    void stopWorkers();

private:
    void workerLoop();
    void produce();
    [[nodiscard]] Job nextJob();
    void moveTo(const MagicCandidate& candidate);
    // Writes a whole block and moves the chain on to its end.
    [[nodiscard]] int writeBlock(const BlockDecode& decoded, std::uint64_t startBit,
                                 std::uint64_t endBit);
    // For a job that is no whole block: the block that begins there decoded
    // up to a later candidate, and written. False when there is none.
    [[nodiscard]] bool joinRanges(std::uint64_t startBit, int& writeError);
    [[nodiscard]] int emit(const char* bytes, std::size_t count);
    void release(BlockDecode& decoded) { pool_.giveBack(decoded.pieces); }
    // The reserve: one block's kept output. The pool: the bytes in flight,
    // and never less than the reserve and one piece.
    static std::size_t reservedPieces(std::size_t keepBytes)
    {
        return (keepBytes + decodedPieceBytes - 1) / decodedPieceBytes;
    }
    static std::size_t poolPieces(std::size_t keepBytes)
    {
        return std::max(decodedBytesInFlight / decodedPieceBytes, reservedPieces(keepBytes) + 1);
    }

    int source_;
    int target_;
    char level_;
    std::size_t keepBytes_;
    std::uint64_t outputLimit_; // what the parallel road may write in all
    MagicScanner scanner_;
    enum class Scan : std::uint8_t { first, afterBlock, endMarker, afterMarker, done };
    Scan scan_ = Scan::first;
    MagicCandidate at_{};   // afterBlock: the block candidate the next job begins at;
                            // endMarker: the marker
    DecodedPiecePool pool_; // where decoded blocks wait for the writer

    std::mutex lock_; // guards ring_ (done flags and results), queue_, stop_
    std::condition_variable workReady_;
    std::condition_variable resultReady_;
    std::vector<Slot> ring_;          // job n lives in ring_[n % size]
    std::deque<std::uint64_t> queue_; // block jobs no worker has taken yet
    bool stop_ = false;
    std::vector<std::unique_ptr<platform::WorkerThread>> workers_;

    std::uint64_t produced_ = 0; // jobs made
    std::uint64_t writing_ = 0;  // the job the writer waits for
    std::uint64_t written_ = 0;  // bytes decoded and passed to emit()
    std::uint64_t flushed_ = 0;  // of them, written to the target
    std::vector<char> carry_;    // the rest, less than one piece
    std::uint64_t blocksWritten_ = 0;
    std::uint64_t joinedRanges_ = 0;
    std::uint64_t expectedBit_ = bzip2HeaderBits; // where the next block must begin
    std::uint32_t combinedCrc_ = 0;               // of the blocks written
};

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

int Pipeline::emit(const char* bytes, std::size_t count)
{
    if (!carry_.empty()) {
        const std::size_t taken = std::min(count, copyChunkBytes - carry_.size());
        carry_.insert(carry_.end(), bytes, bytes + taken);
        bytes += taken;
        count -= taken;
        if (carry_.size() < copyChunkBytes) {
            return 0;
        }
        if (const int error = writeAll(target_, carry_.data(), carry_.size()); error != 0) {
            return error;
        }
        flushed_ += carry_.size();
        carry_.clear();
    }
    const std::size_t whole = count - count % copyChunkBytes;
    if (whole > 0) {
        if (const int error = writeAll(target_, bytes, whole); error != 0) {
            return error;
        }
        flushed_ += whole;
    }
    carry_.assign(bytes + whole, bytes + count);
    return 0;
}

int Pipeline::writeBlock(const BlockDecode& decoded, std::uint64_t startBit, std::uint64_t endBit)
{
    int error = 0;
    if (decoded.outputKept) {
        std::uint64_t left = decoded.outputBytes;
        for (const char* piece : decoded.pieces) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, decodedPieceBytes));
            if (error = emit(piece, count); error != 0) {
                break;
            }
            left -= count;
        }
    } else {
        // Too much to keep: decoded once more, now into the target. It was
        // found whole, so this cannot fail but on writing.
        const int result = writeBlockRange(
            source_, startBit, endBit, level_,
            [this](const char* bytes, std::size_t count) { return emit(bytes, count); });
        error = result < 0 ? -result : (result == 0 ? 0 : EIO);
    }
    if (error == 0) {
        written_ += decoded.outputBytes;
        ++blocksWritten_;
        combinedCrc_ = combineBlockCrc(combinedCrc_, decoded.blockCrc);
        expectedBit_ = endBit;
    }
    return error;
}

bool Pipeline::joinRanges(std::uint64_t startBit, int& writeError)
{
    // The range up to the start of a later job: the next candidate was a
    // magic inside the block's data. Two candidates passed over at most;
    // anything else is damage, for the one-thread decoder to judge.
    constexpr std::uint64_t maxJoined = 3;
    for (std::uint64_t later = writing_ + 2; later <= writing_ + maxJoined; ++later) {
        produce();
        if (later >= produced_) {
            return false;
        }
        const std::uint64_t endBit = ring_[later % ring_.size()].job.startBit;
        if (endBit - startBit > maxParallelBlockBytes * 8) {
            return false;
        }
        BlockDecode joined;
        BlockPieceLender lender(pool_, writing_);
        const std::uint64_t allowed = outputLimit_ - written_;
        if (decodeBlockRange(source_, startBit, endBit, level_, keepBytes_, allowed, lender,
                             joined) != 0 ||
            joined.outputBytes > allowed) {
            release(joined);
            return false;
        }
        if (joined.ok) {
            writeError = writeBlock(joined, startBit, endBit);
            release(joined);
            joinedRanges_ += writeError == 0 ? 1 : 0;
            return writeError == 0;
        }
    }
    return false;
}

bool Pipeline::run(int& writeError)
{
    writeError = 0;
    for (;; ++writing_) {
        pool_.writerAt(writing_);
        produce();
        if (writing_ == produced_) {
            return false; // nothing more to be had from the scan
        }
        Slot* slot = nullptr;
        {
            std::unique_lock<std::mutex> guard(lock_);
            slot = &ring_[writing_ % ring_.size()];
            resultReady_.wait(guard, [slot] { return slot->done; });
        }
        const Job& job = slot->job;
        if (job.startBit < expectedBit_) {
            release(slot->decoded); // inside a joined range
            continue;
        }
        if (job.startBit != expectedBit_) {
            return false;
        }
        if (job.kind == JobKind::streamEnd) {
            if (!job.crcKnown || job.streamCrc != combinedCrc_) {
                return false;
            }
            writeError = writeAll(target_, carry_.data(), carry_.size());
            flushed_ += writeError == 0 ? carry_.size() : 0;
            return writeError == 0;
        }
        if (job.kind != JobKind::block || slot->decoded.outputBytes > outputLimit_ - written_) {
            return false;
        }
        if (!slot->decoded.ok) {
            if (!joinRanges(job.startBit, writeError)) {
                return false;
            }
            continue;
        }
        writeError = writeBlock(slot->decoded, job.startBit, job.endBit);
        release(slot->decoded);
        if (writeError != 0) {
            return false;
        }
    }
}

// The stream header: "BZh" and the level digit, which the wrapped blocks
// repeat (it bounds the block size that libbz2 accepts).
bool readLevel(int sourceFd, char& level)
{
    std::array<std::uint8_t, 4> header{};
    if (preadFull(sourceFd, header.data(), header.size(), 0) != 0 || header[0] != 'B' ||
        header[1] != 'Z' || header[2] != 'h' || header[3] < '1' || header[3] > '9') {
        return false;
    }
    level = static_cast<char>(header[3]);
    return true;
}

} // namespace

int bunzip2Parallel(int sourceFd, int targetFd, std::uint64_t maxOutputBytes,
                    const ParallelBunzip2Options& options)
{
    ParallelBunzip2Report unused;
    ParallelBunzip2Report& report = options.report != nullptr ? *options.report : unused;
    report = ParallelBunzip2Report{};
    report.handedOver = true;
    struct stat info {};
    char level = 0;
    if (options.workers == 0 || fstat(sourceFd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !readLevel(sourceFd, level)) {
        return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
    }
    // The one-thread decoder writes in whole pieces and stops before the
    // piece that passes the limit; so the parallel road never writes beyond
    // the last whole piece within it, and output near the limit is left to
    // the one-thread decoder to cut exactly as it would.
    const std::uint64_t outputLimit = maxOutputBytes - maxOutputBytes % copyChunkBytes;
    Bzip2ResumePoint from;
    {
        // Gone, its pieces and threads with it, before the one-thread
        // decoder takes up the rest.
        Pipeline pipeline(sourceFd, targetFd, static_cast<std::uint64_t>(info.st_size), level,
                          outputLimit, options);
        if (!pipeline.startWorkers(options.workers)) {
            return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
        }
        int writeError = 0;
        const bool whole = pipeline.run(writeError);
        pipeline.stopWorkers();
        report.blocksWritten = pipeline.blocksWritten();
        report.joinedRanges = pipeline.joinedRanges();
        report.decodedBytesHighWater = pipeline.decodedBytesHighWater();
        report.handedOverAtByte = pipeline.written();
        report.handedOver = !whole && writeError == 0;
        if (writeError != 0) {
            return -writeError;
        }
        if (whole) {
            return 0;
        }
        from = pipeline.resumePoint();
    }
    report.bytesReadAfterHandOver = static_cast<std::uint64_t>(info.st_size);
    if (report.blocksWritten == 0) {
        return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, 0);
    }
    report.handedOverAtBit = from.bit;
    const int result = bunzip2Resume(sourceFd, static_cast<std::uint64_t>(info.st_size), targetFd,
                                     maxOutputBytes, from, &report.bytesReadAfterHandOver);
    if (result != bzip2ResumeImpossible) {
        return result;
    }
    report.handedOverAtBit = 0;
    report.bytesReadAfterHandOver = static_cast<std::uint64_t>(info.st_size);
    return decodeRestInOneThread(sourceFd, targetFd, maxOutputBytes, report.handedOverAtByte);
}

} // namespace tavu::package
