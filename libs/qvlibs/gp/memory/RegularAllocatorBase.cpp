#include "gp/memory/RegularAllocatorBase.h"

#include <algorithm>
#include <utility>

namespace QV::GP::DETAIL {

RegularAllocatorBase::RegularAllocatorBase(std::size_t blockSize, std::size_t initialChunkCapacity)
    : headersPerBlock_(1 + (blockSize + sizeof(BlockHeader) - 1) / sizeof(BlockHeader)),
      initialChunkCapacity_(std::max<std::size_t>(initialChunkCapacity, 1)), nextChunkCapacity_(initialChunkCapacity_) {
}

void* RegularAllocatorBase::allocate() {
    const std::scoped_lock lock(mutex_);
    if (availableChunks_.empty()) addChunk();

    Chunk& chunk = availableChunks_.front();
    BlockHeader* header = std::exchange(chunk.freeHead, chunk.freeHead->nextFree);
    header->chunk = &chunk;
    if (++chunk.used == chunk.capacity) fullChunks_.splice(fullChunks_.end(), availableChunks_, chunk.position);
    return header + 1;
}

void RegularAllocatorBase::deallocate(void* block) {
    if (!block) return;
    const std::scoped_lock lock(mutex_);
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    Chunk& chunk = *header->chunk;
    header->nextFree = std::exchange(chunk.freeHead, header);
    if (chunk.used == chunk.capacity) availableChunks_.splice(availableChunks_.end(), fullChunks_, chunk.position);

    if (--chunk.used == 0 && &chunk != firstChunk_) {
        totalBytes_ -= bytesOf(chunk);
        nextChunkCapacity_ = initialChunkCapacity_;
        releaseRaw(chunk.memory);
        availableChunks_.erase(chunk.position);
    }
}

std::size_t RegularAllocatorBase::totalBytes() const {
    const std::scoped_lock lock(mutex_);
    return totalBytes_;
}

void RegularAllocatorBase::releaseAllChunks() noexcept {
    availableChunks_.splice(availableChunks_.end(), fullChunks_);
    for (const Chunk& chunk : availableChunks_)
        releaseRaw(chunk.memory);
    availableChunks_.clear();
}

void RegularAllocatorBase::addChunk() {
    const std::size_t capacity = nextChunkCapacity_;
    std::list<Chunk> added(1); // Made first, so that nothing can throw once the memory is taken.
    const auto chunk = added.begin();
    *chunk = {.memory = static_cast<BlockHeader*>(allocateRaw(capacity * headersPerBlock_ * sizeof(BlockHeader))),
              .capacity = capacity,
              .position = chunk};
    availableChunks_.splice(availableChunks_.end(), added);

    for (std::size_t i = capacity; i-- > 0;) {
        BlockHeader* header = &chunk->memory[i * headersPerBlock_];
        header->nextFree = std::exchange(chunk->freeHead, header);
    }
    if (!firstChunk_) firstChunk_ = &*chunk;
    totalBytes_ += bytesOf(*chunk);
    nextChunkCapacity_ *= 2;
}

std::size_t RegularAllocatorBase::bytesOf(const Chunk& chunk) const {
    return chunk.capacity * headersPerBlock_ * sizeof(BlockHeader) + sizeof(Chunk);
}

} // namespace QV::GP::DETAIL
