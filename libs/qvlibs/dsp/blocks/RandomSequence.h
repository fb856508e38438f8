#pragma once

#include "dsp/tables/Seed.h"

#include <cstdint>

namespace QV::DSP {

/// A linear congruential generator, with a seed of its own for every instance.
class RandomSequence {
public:
    std::uint32_t next() { return state_ = state_ * 435898247u + 382842987u; }

private:
    std::uint32_t state_ = nextSeed();
};

} // namespace QV::DSP
