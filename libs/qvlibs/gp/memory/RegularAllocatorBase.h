#pragma once

#include <cstddef>
#include <list>
#include <mutex>

namespace QV::GP::DETAIL {

/// A locked pool of equal blocks in chunks of doubling size. Every chunk but the first goes back when its last block
/// is returned. A derived class supplies the memory.
class RegularAllocatorBase {
public:
    virtual ~RegularAllocatorBase() = default;

    [[nodiscard]] void* allocate();
    /// The block must come from this pool; null is ignored.
    void deallocate(void* block);

    /// The bytes held in chunks, in use or not.
    std::size_t totalBytes() const;

protected:
    RegularAllocatorBase(std::size_t blockSize, std::size_t initialChunkCapacity);

    /// Memory that is aligned for any type; throws when there is none.
    virtual void* allocateRaw(std::size_t bytes) = 0;
    virtual void releaseRaw(void* memory) noexcept = 0;

    /// For the derived class's destructor, after which `releaseRaw` is out of reach.
    void releaseAllChunks() noexcept;

private:
    struct Chunk;

    /// Precedes each block, and keeps it aligned for any type.
    union alignas(std::max_align_t) BlockHeader {
        Chunk* chunk;          ///< While the block is in use.
        BlockHeader* nextFree; ///< While it is free.
    };

    struct Chunk {
        BlockHeader* memory = nullptr;
        std::size_t capacity = 0;
        std::size_t used = 0;
        BlockHeader* freeHead = nullptr;
        std::list<Chunk>::iterator position{};
    };

    void addChunk();
    std::size_t bytesOf(const Chunk& chunk) const;

    std::size_t headersPerBlock_; ///< A block with its header, measured in headers.
    std::size_t initialChunkCapacity_;
    std::size_t nextChunkCapacity_;
    std::size_t totalBytes_ = 0;
    // A chunk moves between the two lists without allocating, so returning a block cannot fail.
    std::list<Chunk> availableChunks_;
    std::list<Chunk> fullChunks_;
    const Chunk* firstChunk_ = nullptr;
    mutable std::recursive_mutex mutex_;
};

} // namespace QV::GP::DETAIL
