// The memory that decoded blocks wait in before the writer takes them: one
// region of fixed pieces, allocated once per decode, so that the bytes in
// flight have a bound whatever the blocks decode to and however many
// workers decode them (blocks of their own buffers, freed by another thread
// than the one that filled them, stay with the allocator well beyond it).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tavu::package {

inline constexpr std::size_t decodedPieceBytes = 64 * 1024;

// Hands out the pieces that one block's output is kept in.
class PieceLender {
public:
    PieceLender() = default;
    PieceLender(const PieceLender&) = delete;
    PieceLender& operator=(const PieceLender&) = delete;
    virtual ~PieceLender() = default;
    // A piece of decodedPieceBytes, or nullptr when none may be had.
    [[nodiscard]] virtual char* lend() = 0;
    // Takes back every piece of `pieces` and empties it.
    virtual void giveBack(std::vector<char*>& pieces) = 0;
};

// The pieces of one decode. Blocks are numbered in the order the writer
// takes them. A block that the writer does not wait for yet may take a piece
// only while more than `reservedPieces` are free, and otherwise waits; the
// block it waits for takes from the reserve too, without waiting, so that it
// always completes (a reserve of one block's kept output; beyond it the
// block is not kept). So the pieces out never pass the pool, and the writer
// never waits on a worker that waits for it.
class DecodedPiecePool {
public:
    DecodedPiecePool(std::size_t pieces, std::size_t reservedPieces);
    DecodedPiecePool(const DecodedPiecePool&) = delete;
    DecodedPiecePool& operator=(const DecodedPiecePool&) = delete;

    // A piece for block `block`; nullptr when the pool is stopping, or when
    // even the reserve is spent for the block the writer waits for.
    [[nodiscard]] char* take(std::uint64_t block);
    void giveBack(std::vector<char*>& pieces);
    // The writer now waits for block `block`.
    void writerAt(std::uint64_t block);
    // Wakes and refuses every waiting and later take.
    void stop();

    // The most pieces out at once since the pool was made.
    [[nodiscard]] std::size_t highWater() const;
    [[nodiscard]] std::size_t size() const { return pieceCount_; }

private:
    const std::size_t pieceCount_;
    const std::size_t reserved_;
    std::unique_ptr<char[]> region_; // touched only as pieces are used
    mutable std::mutex lock_;        // guards all below
    std::condition_variable freed_;
    std::vector<char*> free_; // the last given back first: its pages are resident
    std::uint64_t writerAt_ = 0;
    bool stopping_ = false;
    std::size_t highWater_ = 0;
};

// Lends pieces of a pool for one block.
class BlockPieceLender final : public PieceLender {
public:
    BlockPieceLender(DecodedPiecePool& pool, std::uint64_t block) : pool_(pool), block_(block) {}
    [[nodiscard]] char* lend() override { return pool_.take(block_); }
    void giveBack(std::vector<char*>& pieces) override { pool_.giveBack(pieces); }

private:
    DecodedPiecePool& pool_;
    std::uint64_t block_;
};

} // namespace tavu::package
