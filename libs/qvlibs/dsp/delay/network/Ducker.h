#pragma once

#include "dsp/tables/DbToGain.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

/// Turns the echoes down while the input is above a threshold. The setters take normalised values.
class Ducker {
public:
    void prepare(float sampleRate) {
        sampleRate_ = sampleRate;
        attack_ = coefficientFor(attackMs);
        release_ = coefficientFor(releaseMs_);
    }

    void reset() { gainDb_ = 0; }

    /// At 1 anything above -60 dB ducks.
    void setThreshold(float value) { threshold_ = std::max(1.0 - value, 0.001); }
    void setDepth(float value) { depthDb_ = fullDepthDb * value; }

    void setRelease(float value) {
        releaseMs_ = shortestReleaseMs + (longestReleaseMs - shortestReleaseMs) * value;
        release_ = coefficientFor(releaseMs_);
    }

    void follow(float input) {
        attacking_ = std::abs(input) >= threshold_;
        if (depthDb_ == 0 && gainDb_ == 0) return;
        gainDb_ = attacking_ ? (gainDb_ - depthDb_) * attack_ + depthDb_ : gainDb_ * release_;
    }

    bool isAttacking() const { return attacking_; }
    float gain() const { return gainDb_ == 0 ? 1 : dbToGain(static_cast<float>(gainDb_)); }
    float gainDb() const { return 20 * std::log10(gain()); }
    /// 1 at the full depth.
    float amount() const { return gainDb() / static_cast<float>(fullDepthDb); }

private:
    static constexpr double fullDepthDb = -60;
    static constexpr double attackMs = 3;
    static constexpr double shortestReleaseMs = 200;
    static constexpr double longestReleaseMs = 7500;

    /// Covers 95 % of the way in the given time.
    double coefficientFor(double ms) const { return std::pow(0.05, 1000 / (ms * sampleRate_)); }

    double gainDb_ = 0;
    double depthDb_ = 0;
    double threshold_ = 1;
    double attack_ = 0;
    double release_ = 0;
    double releaseMs_ = shortestReleaseMs;
    float sampleRate_ = 1;
    bool attacking_ = false;
};

} // namespace QV::DSP
