/*
 * Checks two fixed-size block pools for spacing, growth and use from several threads.
 * countSharedBlocks runs against both: its threads mark the blocks they hold, and a mark that
 * changes shows that a block had two owners at once.
 */
#include "gp/memory/AtomicAllocator.h"
#include "gp/memory/ChunkAllocator.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>
#include <thread>

namespace QV::GP {
namespace {

using Flags = Atomic::RegularAllocator::Flags;

std::uintptr_t addressOf(const void* block) {
    return reinterpret_cast<std::uintptr_t>(block);
}

TEST(AtomicAllocator, SpacesAndAlignsItsBlocks) {
    // The strides fit eight bytes on top of the size, rounded up to the alignment: 64 + 8 = 72,
    // which becomes 96 at 32, and 1 + 8 = 9 becomes 16.
    const std::tuple<std::size_t, Flags, std::size_t, std::size_t> cases[] = {
        {64, Flags::None, 72, 8}, {64, Flags::Align32, 96, 32}, {0, Flags::None, 8, 8}, {1, Flags::None, 16, 8}};
    for (const auto& [size, flags, stride, alignment] : cases) {
        Atomic::RegularAllocator pool(size, 2, 0, flags);
        void* first = pool.allocate();
        void* second = std::memset(pool.allocate(), 0xFF, size);
        EXPECT_EQ(addressOf(second) - addressOf(first), stride);
        EXPECT_EQ(addressOf(first) % alignment, 0);
    }
}

TEST(AtomicAllocator, GrowsOnlyWhenAllowedTo) {
    // One block at first, then two more for each growth. tryAllocate never grows the pool, so it
    // fails until allocate has done so, after which exactly one spare block is left.
    Atomic::RegularAllocator pool(64, 1, 2);
    void* only = pool.tryAllocate();
    EXPECT_EQ(pool.tryAllocate(), nullptr);
    pool.deallocate(only);
    EXPECT_EQ(pool.allocate(), only);

    EXPECT_NE(pool.allocate(), nullptr);
    EXPECT_NE(pool.tryAllocate(), nullptr);
    EXPECT_EQ(pool.tryAllocate(), nullptr);

    // A growth this large can't be expressed in bytes, and must end in an exception instead of a
    // wrapped, small size.
    Atomic::RegularAllocator impossible(64, 0, std::numeric_limits<std::size_t>::max());
    EXPECT_THROW(static_cast<void>(impossible.allocate()), std::bad_alloc);
}

/// Each thread takes two blocks and returns the first one first, which is what fools an untagged list.
template <typename Pool>
int countSharedBlocks(Pool& pool, int rounds) {
    std::atomic<int> shared = 0;
    const auto churn = [&](int mark) {
        for (int round = 0; round < rounds; ++round) {
            // Volatile makes the compiler read the marks back from memory instead of assuming what
            // it has just stored.
            const std::array blocks = {static_cast<volatile int*>(pool.allocate()),
                                       static_cast<volatile int*>(pool.allocate())};
            *blocks[0] = mark;
            *blocks[1] = -mark;
            shared += *blocks[0] != mark || *blocks[1] != -mark;
            for (volatile int* block : blocks)
                pool.deallocate(const_cast<int*>(block));
        }
    };
    std::vector<std::jthread> threads;
    for (int mark = 1; mark <= 4; ++mark)
        threads.emplace_back(churn, mark);
    // Destroying a jthread joins it. This must happen before the count is read and before the
    // locals that the threads refer to go away.
    threads.clear();
    return shared;
}

TEST(AtomicAllocator, NeverHandsOneBlockToTwoThreads) {
    // Four threads can want eight blocks at once, so the pool also has to grow while others take
    // and return blocks.
    Atomic::RegularAllocator pool(sizeof(int), 2, 1);
    EXPECT_EQ(countSharedBlocks(pool, 200'000), 0);
}

TEST(ChunkAllocator, GivesBackEveryChunkButTheFirst) {
    DA::RegularAllocator pool(24, 2);
    std::vector<void*> blocks = {pool.allocate()};
    const std::size_t firstChunkBytes = pool.totalBytes();
    while (blocks.size() < 20)
        blocks.push_back(std::memset(pool.allocate(), 0xFF, 24));
    // 20 blocks of 24 bytes need at least 480 bytes.
    EXPECT_GE(pool.totalBytes(), 20 * 24);

    for (void* block : blocks)
        pool.deallocate(block);
    pool.deallocate(nullptr);
    EXPECT_EQ(pool.totalBytes(), firstChunkBytes);
    EXPECT_EQ(countSharedBlocks(pool, 2000), 0);
    EXPECT_EQ(pool.totalBytes(), firstChunkBytes);
}

} // namespace
} // namespace QV::GP
