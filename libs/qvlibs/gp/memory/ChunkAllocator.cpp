#include "gp/memory/ChunkAllocator.h"

#include <algorithm>
#include <utility>

namespace QV::GP::DA {

RegularAllocator::RegularAllocator(std::size_t blockSize, std::size_t initialChunkCapacity)
    : headersPerBlock_(1 + (blockSize + sizeof(BlockHeader) - 1) / sizeof(BlockHeader)),
      initialChunkCapacity_(std::max<std::size_t>(initialChunkCapacity, 1)), nextChunkCapacity_(initialChunkCapacity_) {
}

void* RegularAllocator::allocate() {
    const std::scoped_lock lock(mutex_);
    if (availableChunks_.empty()) addChunk();

    Chunk& chunk = availableChunks_.front();
    BlockHeader* header = std::exchange(chunk.freeHead, chunk.freeHead->nextFree);
    header->chunk = &chunk;
    if (++chunk.used == chunk.capacity) fullChunks_.splice(fullChunks_.end(), availableChunks_, chunk.position);
    return header + 1;
}

void RegularAllocator::deallocate(void* block) {
    if (!block) return;
    const std::scoped_lock lock(mutex_);
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    Chunk& chunk = *header->chunk;
    header->nextFree = std::exchange(chunk.freeHead, header);
    if (chunk.used == chunk.capacity) availableChunks_.splice(availableChunks_.end(), fullChunks_, chunk.position);

    if (--chunk.used == 0 && &chunk != firstChunk_) {
        totalBytes_ -= bytesOf(chunk);
        nextChunkCapacity_ = initialChunkCapacity_;
        availableChunks_.erase(chunk.position);
    }
}

std::size_t RegularAllocator::totalBytes() const {
    const std::scoped_lock lock(mutex_);
    return totalBytes_;
}

void RegularAllocator::addChunk() {
    const std::size_t capacity = nextChunkCapacity_;
    auto memory = std::make_unique<BlockHeader[]>(capacity * headersPerBlock_);
    const auto chunk = availableChunks_.insert(availableChunks_.end(), Chunk{std::move(memory), capacity});
    chunk->position = chunk;
    for (std::size_t i = capacity; i-- > 0;) {
        BlockHeader* header = &chunk->memory[i * headersPerBlock_];
        header->nextFree = std::exchange(chunk->freeHead, header);
    }
    if (!firstChunk_) firstChunk_ = &*chunk;
    totalBytes_ += bytesOf(*chunk);
    nextChunkCapacity_ *= 2;
}

std::size_t RegularAllocator::bytesOf(const Chunk& chunk) const {
    return chunk.capacity * headersPerBlock_ * sizeof(BlockHeader) + sizeof(Chunk);
}

RegularAllocator& sharedAllocator() {
    constexpr std::size_t nodeSize = 64;
    constexpr std::size_t firstChunkCapacity = 64;
    static RegularAllocator allocator(nodeSize, firstChunkCapacity);
    return allocator;
}

void freeBlock(void* /*context*/, void* block) {
    sharedAllocator().deallocate(block);
}

} // namespace QV::GP::DA
