#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/tables/Seed.h"

#include <random>

namespace QV::DSP {

/// Uniform noise between -1 and 1, different for each side and every instance.
class WhiteNoise {
public:
    StereoFrame next() { return {draw(left_), draw(right_)}; }

private:
    static float draw(std::mt19937& generator) {
        return static_cast<float>(static_cast<std::uint32_t>(generator())) * 0x1p-31f - 1;
    }

    std::mt19937 left_{nextSeed()};
    std::mt19937 right_{nextSeed()};
};

} // namespace QV::DSP
