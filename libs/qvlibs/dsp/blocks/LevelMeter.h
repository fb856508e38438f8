#pragma once

#include "dsp/Vectors.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace QV::DSP {

/// Stereo peak follower with 0.1 ms attack and 150 ms release.
class LevelMeter {
public:
    static constexpr double silenceDb = -100;

    void prepare(double sampleRate) {
        attack_ = Double2{} + std::exp(-1 / (attackSeconds * sampleRate));
        release_ = Double2{} + std::exp(-1 / (releaseSeconds * sampleRate));
    }

    void follow(StereoFrame frame) {
        // Straight from the frame's two sides, without widening it to four lanes first.
        using SideBits = std::int32_t __attribute__((vector_size(8)));
        const auto sides = std::bit_cast<DETAIL::Sides>(std::bit_cast<SideBits>(frame) & 0x7FFFFFFF);
        const Double2 magnitudes = __builtin_convertvector(sides, Double2);
        // The attack leaves less of a shortfall than the release would, and the release more of an excess.
        const Double2 attacked = (levels_ - magnitudes) * attack_;
        const Double2 released = (levels_ - magnitudes) * release_;
        levels_ = (attacked > released ? attacked : released) + magnitudes;
    }

    double leftDb() const { return decibelsOf(levels_[0]); }
    double rightDb() const { return decibelsOf(levels_[1]); }

private:
    static constexpr double attackSeconds = 0.0001;
    static constexpr double releaseSeconds = 0.15;

    static double decibelsOf(double level) { return level != 0 ? 20 * std::log10(level) : silenceDb; }

    Double2 levels_{};
    Double2 attack_{};
    Double2 release_{};
};

} // namespace QV::DSP
