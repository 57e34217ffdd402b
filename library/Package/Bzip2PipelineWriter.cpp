// The pipeline's ordered writer.
#include "Package/Bzip2Pipeline.h"
#include "Package/FileHandle.h"

#include <algorithm>
#include <cerrno>

namespace tavu::package::parallel {

// Whole multiples of copyChunkBytes go to the target and the remainder waits in carry_, so between
// calls carry_ stays shorter than one such piece.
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
    // carry_ is empty by now. With two and a half pieces in count, two were written straight from
    // bytes and the half is kept here.
    carry_.assign(bytes + whole, bytes + count);
    return 0;
}

// written_, combinedCrc_ and expectedBit_ move together, after the last byte has passed through
// emit; when that fails they still describe the block before.
int Pipeline::writeBlock(const BlockDecode& decoded, std::uint64_t startBit, std::uint64_t endBit)
{
    int error = 0;
    if (decoded.outputKept) {
        std::uint64_t left = decoded.outputBytes;
        for (const char* piece : decoded.pieces) {
            const auto count =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, decodedPieceBytes));
            error = emit(piece, count);
            if (error != 0) {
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
        // 155, the verdict that the range is no whole block, is not an errno, so it is turned into
        // EIO.
        error = result < 0 ? -result : (result == 0 ? 0 : EIO);
    }
    if (error == 0) {
        written_ += decoded.outputBytes;
        ++blocksWritten_;
        // Blocks must be combined in stream order, because the sum is rotated first: 0x80000000
        // with a block CRC of 5 becomes 1, then 4.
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
    // The job's own range ended where job writing_ + 1 starts and was not whole, so the first
    // longer one ends at the start of writing_ + 2.
    for (std::uint64_t later = writing_ + 2; later <= writing_ + maxJoined; ++later) {
        produce();
        if (later >= produced_) {
            return false;
        }
        const std::uint64_t endBit = ring_[later % ring_.size()].job.startBit;
        // An unknown job can have startBit 0; the unsigned difference then wraps to a huge number
        // and is refused here too.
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

// False with writeError 0 leaves the rest to the one-thread decoder; a nonzero writeError is the
// errno of a failed write.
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
            // Once done is set no worker touches this slot, and produce reuses it after writing_
            // has passed it, so it is read below without the lock.
            resultReady_.wait(guard, [slot] { return slot->done; });
        }
        const Job& job = slot->job;
        // If bits 32 to 900 were joined over a candidate at 500, expectedBit_ is 900: the job at
        // 500 is dropped and the one at 900 goes on.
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
            // The one place where less than a whole piece reaches the target, as nothing follows
            // it.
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
            // No pieces to release: decodeBlockRange gave them back when it found the range not
            // whole.
            continue;
        }
        writeError = writeBlock(slot->decoded, job.startBit, job.endBit);
        release(slot->decoded);
        if (writeError != 0) {
            return false;
        }
    }
}

} // namespace tavu::package::parallel
