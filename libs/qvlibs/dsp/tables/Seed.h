#pragma once

#include <atomic>
#include <cstdint>

namespace QV::DSP {

/// Starts at a random value when the library loads. Store a number in it to make the objects built next repeatable.
extern std::atomic<std::uint32_t> seedCounter;

/// A seed for one object, far from its neighbours' seeds. Any thread.
inline std::uint32_t nextSeed() {
    constexpr std::uint32_t spread = 0x9E353F7C;
    return seedCounter.fetch_add(1) * spread;
}

} // namespace QV::DSP
