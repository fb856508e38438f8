/*
 * Replaces the global operator new and delete for the whole program so that allocations can be
 * counted. The test builds a delay, notes the count, then takes the delay through settings, tempo,
 * audio and suspension, after which the count must be the same.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t allocations = 0;

void* countedAllocation(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) {
    ++allocations;
    // aligned_alloc wants a multiple of the alignment, so 20 bytes at 16 become 32. The extra unit
    // also keeps a size of 0 from asking for nothing.
    if (void* memory = std::aligned_alloc(alignment, (size / alignment + 1) * alignment)) return memory;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return countedAllocation(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    return countedAllocation(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

namespace QV::TEST {
namespace {

TEST(DelayAudioThread, NeverAllocatesOncePrepared) {
    DelayRig rig({}, 96000);
    Stereo signal{noise(3500, 1), noise(3500, 2)};
    const std::size_t prepared = allocations;
    // A count of zero would mean that the replacements aren't in use and the test proves nothing.
    ASSERT_GT(prepared, 0u);

    for (int step = 0; step < DSP::modulationModeCount; ++step) {
        for (std::uint32_t id = 0; id < DSP::delayParamCount; ++id)
            rig.core().setParameter(id, static_cast<float>(step) / (DSP::modulationModeCount - 1));
        rig.core().setTempo(90 + step);
        rig.core().setSongPosition(step, true);
        rig.process(signal.left, signal.right);
        rig.core().deactivate();
        rig.core().reset();
        rig.core().activate();
    }
    EXPECT_EQ(allocations, prepared);
}

} // namespace
} // namespace QV::TEST
