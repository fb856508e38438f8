#include "gp/memory/ChunkAllocator.h"

namespace QV::GP::DA {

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
