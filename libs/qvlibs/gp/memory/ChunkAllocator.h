#pragma once

#include "gp/memory/RegularAllocatorBase.h"

#include <new>

namespace QV::GP::DA {

/// A locked pool whose chunks come from the heap. Blocks that are still in use end with it.
class RegularAllocator final : public DETAIL::RegularAllocatorBase {
public:
    RegularAllocator(std::size_t blockSize, std::size_t initialChunkCapacity)
        : RegularAllocatorBase(blockSize, initialChunkCapacity) {}
    ~RegularAllocator() override { releaseAllChunks(); }

private:
    void* allocateRaw(std::size_t bytes) override { return ::operator new(bytes); }
    void releaseRaw(void* memory) noexcept override { ::operator delete(memory); }
};

/// The process-wide pool, with blocks of 64 bytes for list nodes.
RegularAllocator& sharedAllocator();

/// Returns a block to the process-wide pool, in the shape of a C callback.
void freeBlock(void* context, void* block);

} // namespace QV::GP::DA
