#pragma once

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <functional>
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

/// For a core whose LFO plans its run ahead: a tempo given in the middle of a run takes effect as it does between runs,
/// whether the LFO is synced then or only later. `make` gives a fresh core at 120 BPM; `touch` is a setting that
/// changes nothing, made before each frame, which throws away what was planned; `sync` and `rate` are the core's own.
template <typename Core>
void expectTheTempoFollowedMidRun(const std::function<CoreRig<Core>()>& make,
                                  const std::function<void(CoreRig<Core>&)>& touch, typename Core::Param sync,
                                  typename Core::Param rate) {
    auto inOneGo = make();
    auto frameByFrame = make();
    const Signal before = noise(37, 1);
    inOneGo.run(before);
    frameByFrame.run(before);

    inOneGo->setTempo(90);
    frameByFrame->setTempo(90);
    const Signal after = noise(100, 2);
    const Signal heard = inOneGo.run(after).left;
    // Synced, the knob picks a note at the tempo that the LFO holds.
    inOneGo->setParameter(sync, 1);
    inOneGo->setParameter(rate, 0.5f);
    const Signal synced = inOneGo.run(after).left;
    for (std::size_t frame = 0; frame < after.size(); ++frame) {
        touch(frameByFrame);
        ASSERT_EQ(frameByFrame.run(Signal{after[frame]}).left[0], heard[frame]) << frame;
    }
    frameByFrame->setParameter(sync, 1);
    frameByFrame->setParameter(rate, 0.5f);
    EXPECT_EQ(largestDifference(frameByFrame.run(after).left, synced), 0);
}

} // namespace QV::TEST
