// The block-parallel bzip2 decoder's pipeline: the caller's thread scans the
// file for candidate block ranges and makes them jobs, worker threads decode
// the jobs side by side, and the caller's thread writes the decoded blocks
// in order, checking that they chain and that their CRCs combine to the
// stream's.
#pragma once

#include "Package/Bzip2Blocks.h"
#include "Package/Bzip2Resume.h"
#include "Package/DecodedBytePool.h"
#include "Package/ParallelBunzip2.h"
#include "Platform/WorkerThread.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace tavu::package::parallel {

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
inline constexpr std::size_t spareSlots = 3;

struct Slot {
    Job job;
    BlockDecode decoded;
    bool done = false;
};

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

} // namespace tavu::package::parallel
