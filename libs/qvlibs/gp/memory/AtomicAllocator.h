#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace QV::GP::Atomic {

/// A lock-free pool of equal blocks, last in, first out. Any threads may take and return blocks at once; only adding
/// a chunk touches the heap.
class RegularAllocator {
public:
    /// Blocks are aligned to 8 bytes, or to 32.
    enum class Flags : std::uint32_t { None = 0, Align32 = 4 };

    /// A `growCount` of 0 means `initialCount`.
    RegularAllocator(std::size_t userSize, std::size_t initialCount, std::size_t growCount, Flags flags = Flags::None);
    /// Blocks that are still in use become invalid.
    ~RegularAllocator();
    RegularAllocator(const RegularAllocator&) = delete;
    RegularAllocator& operator=(const RegularAllocator&) = delete;

    /// Adds a chunk when the pool is dry; throws `std::bad_alloc` when that fails.
    [[nodiscard]] void* allocate();
    /// Null when the pool is dry. Fit for the audio thread.
    [[nodiscard]] void* tryAllocate() noexcept;
    /// The block must come from this pool. Fit for the audio thread.
    void deallocate(void* block) noexcept;

    bool addChunk(std::size_t blockCount) noexcept;

    std::size_t blockStride() const { return blockStride_; }

private:
    /// Heads every chunk and every block. Users never write there, so a thread that lost a race may still read it.
    struct Link {
        std::atomic<Link*> next;
    };

    /// A stack whose head carries a change count beside the address, so that a pop notices when its top was taken
    /// and put back in the meantime.
    class TaggedStack {
    public:
        void push(Link* first, Link* last) noexcept;
        Link* pop() noexcept;

    private:
        static Link* topOf(std::uint64_t head) noexcept;
        static std::uint64_t nextHead(std::uint64_t head, Link* top) noexcept;

        std::atomic<std::uint64_t> head_ = 0;
    };

    std::size_t headerSize_;
    std::size_t blockStride_;
    std::size_t growCount_;
    TaggedStack chunks_;
    TaggedStack freeBlocks_;
};

} // namespace QV::GP::Atomic
