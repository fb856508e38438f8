/*
 * Gives sample buffers storage that starts on a 64-byte boundary and has its pages populated at
 * allocation, before the vector builds any element in it.
 */
#pragma once

#include "platform/os/Memory.h"

#include <cstddef>
#include <new>
#include <vector>

namespace QV::DSP {

template <typename T>
struct CacheAlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t alignment{64};

    CacheAlignedAllocator() = default;
    template <typename Other>
    CacheAlignedAllocator(const CacheAlignedAllocator<Other>&) {}

    T* allocate(std::size_t count) {
        void* const storage = ::operator new(count * sizeof(T), alignment);
        PLATFORM::populatePages(storage, count * sizeof(T));
        return static_cast<T*>(storage);
    }
    // Must pass the alignment that operator new was given; a plain delete of this storage would be
    // undefined behaviour.
    void deallocate(T* storage, std::size_t) { ::operator delete(storage, alignment); }
    bool operator==(const CacheAlignedAllocator&) const = default;
};

/// Sample storage that starts on a cache line.
using AlignedFloatVector = std::vector<float, CacheAlignedAllocator<float>>;

} // namespace QV::DSP
