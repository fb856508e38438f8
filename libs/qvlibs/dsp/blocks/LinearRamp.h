#pragma once

#include "dsp/blocks/RampClock.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace QV::DSP {

/// Parameters that ramp together. Each sample is computed from the start of the ramp, so no rounding builds up.
template <std::size_t LaneCount, typename Lane = std::size_t>
class LinearRamp : public RampClock {
public:
    float operator[](Lane lane) const { return current_[index(lane)]; }
    float requested(Lane lane) const { return requested_[index(lane)]; }
    bool isMoving(Lane lane) const { return delta_[index(lane)] != 0; }

    /// From the next control tick every lane ramps from its present value, over the full length.
    void request(Lane lane, float value) {
        requested_[index(lane)] = value;
        requestStart();
    }

    /// Changes one lane at once; the others ramp on.
    void setNow(Lane lane, float value) {
        const std::size_t i = index(lane);
        current_[i] = requested_[i] = start_[i] = value;
        delta_[i] = 0;
    }

    void jumpToRequested() {
        current_ = start_ = requested_;
        delta_ = {};
        begin(false);
    }

    void clear() {
        current_ = delta_ = requested_ = start_ = {};
        stop();
    }

    /// Once per control block.
    void tick() {
        if (takeStartRequest())
            beginRamp();
        else if (countBlock())
            jumpToRequested();
    }

    /// Once per sample, before the lanes are read.
    void advance() {
        if (!isRamping()) return;
        const float progress = ++counter_ * sampleScale();
        for (std::size_t lane = 0; lane < LaneCount; ++lane)
            current_[lane] = progress * delta_[lane] + start_[lane];
    }

private:
    static constexpr std::size_t index(Lane lane) { return static_cast<std::size_t>(lane); }

    static bool isResolvable(float delta, float value) {
        if (delta == 0) return false;
        const float magnitude = std::abs(value);
        return std::abs(delta) >= std::nextafter(magnitude, std::numeric_limits<float>::infinity()) - magnitude;
    }

    void beginRamp() {
        bool moves = false;
        for (std::size_t lane = 0; lane < LaneCount; ++lane) {
            const float delta = requested_[lane] - current_[lane];
            const bool laneMoves = isResolvable(delta, current_[lane]);
            delta_[lane] = laneMoves ? delta : 0;
            if (!laneMoves) current_[lane] = requested_[lane];
            moves |= laneMoves;
        }
        start_ = current_;
        counter_ = 0;
        begin(moves);
    }

    alignas(16) std::array<float, LaneCount> current_{};
    alignas(16) std::array<float, LaneCount> delta_{};
    alignas(16) std::array<float, LaneCount> start_{};
    std::array<float, LaneCount> requested_{};
    float counter_ = 0;
};

} // namespace QV::DSP
