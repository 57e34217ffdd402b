/*
 * Lends fixed slices of one region to worker threads, holding back blocks the writer has not
 * reached while free pieces are scarce. Lending, returning, the writer's progress and stopping
 * share one mutex. The last three wake every waiter, because which one may proceed depends on its
 * block number.
 */
#include "Package/DecodedBytePool.h"

#include <algorithm>

namespace tavu::package {

DecodedPiecePool::DecodedPiecePool(std::size_t pieces, std::size_t reservedPieces)
    : pieceCount_(pieces), reserved_(std::min(reservedPieces, pieces)),
      region_(new char[pieces * decodedPieceBytes])
{
    free_.reserve(pieces);
    // The first piece last, so that it is lent first.
    for (std::size_t i = pieces; i > 0; --i) {
        free_.push_back(region_.get() + (i - 1) * decodedPieceBytes);
    }
}

char* DecodedPiecePool::take(std::uint64_t block)
{
    std::unique_lock<std::mutex> guard(lock_);
    // With 10 pieces and 4 reserved, block 7 needs at least 5 free to pass, unless writerAt_ is
    // already 7 or more.
    freed_.wait(guard, [this, block] {
        return stopping_ || free_.size() > reserved_ || block <= writerAt_;
    });
    // Unless stopping, the list can be empty here only for a block at or before writerAt_.
    if (stopping_ || free_.empty()) {
        return nullptr;
    }
    char* piece = free_.back();
    free_.pop_back();
    highWater_ = std::max(highWater_, pieceCount_ - free_.size());
    return piece;
}

void DecodedPiecePool::giveBack(std::vector<char*>& pieces)
{
    if (pieces.empty()) {
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(lock_);
        free_.insert(free_.end(), pieces.begin(), pieces.end());
    }
    pieces.clear();
    freed_.notify_all();
}

void DecodedPiecePool::writerAt(std::uint64_t block)
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        writerAt_ = block;
    }
    freed_.notify_all();
}

void DecodedPiecePool::stop()
{
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    freed_.notify_all();
}

std::size_t DecodedPiecePool::highWater() const
{
    const std::lock_guard<std::mutex> guard(lock_);
    return highWater_;
}

} // namespace tavu::package
