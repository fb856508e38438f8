#pragma once

#include "dsp/tables/Seed.h"

#include <random>

namespace QV::DSP {

/// Uniform noise between -1 and 1, different for every instance.
class WhiteNoise {
public:
    float next() { return static_cast<float>(generator_()) * 0x1p-31f - 1; }

private:
    std::mt19937 generator_{nextSeed()};
};

} // namespace QV::DSP
