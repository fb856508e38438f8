#pragma once

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <numbers>
#include <utility>

namespace QV::TEST {

struct StereoSignal {
    Signal left;
    Signal right;
};

/// One sample of delay at a frequency, as a complex gain.
inline std::complex<double> unitDelayAt(double frequencyHz, double sampleRate) {
    return std::polar(1.0, -2 * std::numbers::pi * frequencyHz / sampleRate);
}

/// An active core with its first settings, driven as the delay drives it: frame by frame, with control ticks.
template <typename Core>
class CoreRig {
public:
    static constexpr int blockSize = 120;

    explicit CoreRig(std::initializer_list<std::pair<typename Core::Param, float>> settings, float sampleRate = 48000) {
        core_.init();
        core_.prepare(sampleRate, blockSize);
        for (const auto& [param, value] : settings)
            core_.setParameter(param, value);
        core_.reset();
        core_.activate();
        core_.controlTick();
    }

    Core* operator->() { return &core_; }

    StereoSignal run(const Signal& both) { return run(both, both); }

    StereoSignal run(Signal left, Signal right) {
        for (std::size_t frame = 0; frame < left.size(); ++frame) {
            const auto out = core_.processFrame({left[frame], right[frame]});
            left[frame] = out.left;
            right[frame] = out.right;
            if (++frames_ % blockSize == 0) core_.controlTick();
        }
        return {std::move(left), std::move(right)};
    }

private:
    Core core_;
    int frames_ = 0;
};

} // namespace QV::TEST
