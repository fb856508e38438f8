#pragma once

#include "dsp/tables/DbToGain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QV::DSP {

/// Turns the echoes down while the input is above a threshold. The setters take normalised values.
class Ducker {
public:
    void prepare(float sampleRate) {
        sampleRate_ = sampleRate;
        attack_ = coefficientFor(attackMs);
        release_ = coefficientFor(releaseMs_);
    }

    void reset() {
        gainDb_ = 0;
        gain_ = 1;
        noteRest();
    }

    /// At 1 anything above -60 dB ducks.
    void setThreshold(float value) { threshold_ = lowestFloatFrom(std::max(1.0 - value, 0.001)); }

    void setDepth(float value) {
        depthDb_ = fullDepthDb * value;
        noteRest();
    }

    void setRelease(float value) {
        releaseMs_ = shortestReleaseMs + (longestReleaseMs - shortestReleaseMs) * value;
        release_ = coefficientFor(releaseMs_);
    }

    void follow(float input) {
        attacking_ = std::abs(input) >= threshold_;
        if (resting_) return;
        gainDb_ = attacking_ ? (gainDb_ - depthDb_) * attack_ + depthDb_ : gainDb_ * release_;
        gain_ = gainDb_ == 0 ? 1 : dbToGain(static_cast<float>(gainDb_));
        noteRest();
    }

    bool isAttacking() const { return attacking_; }
    float gain() const { return gain_; }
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

    /// A float reaches this exactly when it reaches the value itself.
    static float lowestFloatFrom(double value) {
        const float nearest = static_cast<float>(value);
        return nearest < value ? std::nextafter(nearest, std::numeric_limits<float>::infinity()) : nearest;
    }

    /// Without a depth, and fully recovered, it leaves the gain at 1 until the depth changes.
    void noteRest() { resting_ = depthDb_ == 0 && gainDb_ == 0; }

    double gainDb_ = 0;
    double depthDb_ = 0;
    float threshold_ = 1;
    float gain_ = 1;
    bool resting_ = true;
    double attack_ = 0;
    double release_ = 0;
    double releaseMs_ = shortestReleaseMs;
    float sampleRate_ = 1;
    bool attacking_ = false;
};

} // namespace QV::DSP
