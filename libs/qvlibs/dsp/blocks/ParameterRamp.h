#pragma once

#include "dsp/blocks/RampClock.h"

#include <array>
#include <cstddef>

namespace QV::DSP {

/// A few parameters that ramp together by adding an increment per sample, and land exactly on their targets.
template <std::size_t LaneCount, typename Lane = std::size_t>
class ParameterRamp : public RampClock {
public:
    float operator[](Lane lane) const { return current_[index(lane)]; }
    float target(Lane lane) const { return target_[index(lane)]; }
    /// What the lane will be after the next `advance`, unless a control tick comes first.
    float next(Lane lane) const {
        const std::size_t i = index(lane);
        return isRamping() ? current_[i] + increment_[i] : current_[i];
    }

    void request(Lane lane, float value) {
        target_[index(lane)] = value;
        requestStart();
    }

    /// Changes one lane at once, without starting a ramp.
    void setNow(Lane lane, float value) {
        current_[index(lane)] = target_[index(lane)] = value;
        increment_[index(lane)] = 0;
    }

    /// Takes every lane to its target now. The next control tick reports a landing.
    void jumpToTarget() {
        land();
        requestStart();
    }

    void clear() {
        current_ = increment_ = target_ = {};
        stop();
    }

    /// Once per control block.
    void tick() {
        if (takeStartRequest())
            beginRamp();
        else if (countBlock())
            land();
    }

    /// Once per sample, before the lanes are read.
    void advance() {
        if (!isRamping()) return;
        for (std::size_t lane = 0; lane < LaneCount; ++lane)
            current_[lane] += increment_[lane];
    }

private:
    static constexpr std::size_t index(Lane lane) { return static_cast<std::size_t>(lane); }

    void beginRamp() {
        constexpr float smallestSquaredIncrement = 1e-15f;
        bool moves = false;
        for (std::size_t lane = 0; lane < LaneCount; ++lane) {
            const float increment = (target_[lane] - current_[lane]) * sampleScale();
            const bool laneMoves = increment * increment >= smallestSquaredIncrement;
            increment_[lane] = laneMoves ? increment : 0;
            if (!laneMoves) current_[lane] = target_[lane];
            moves |= laneMoves;
        }
        begin(moves);
    }

    void land() {
        current_ = target_;
        increment_ = {};
    }

    alignas(16) std::array<float, LaneCount> current_{};
    alignas(16) std::array<float, LaneCount> increment_{};
    alignas(16) std::array<float, LaneCount> target_{};
};

} // namespace QV::DSP
