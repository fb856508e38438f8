#pragma once

#include "dsp/blocks/StateVariableFilter.h"

#include <algorithm>
#include <utility>

namespace QV::DSP {

/// Follows how sharply the treble of a signal's level has lately risen: 0 for a steady signal, 1 for a hit.
class TransientDetector {
public:
    /// Tunes the filters and clears them.
    void setUp(float sampleRate) {
        constexpr float shelfFactor = 1.7782794f;
        for (const auto& [filter, hz] : {std::pair{&first_, 677.7f}, std::pair{&second_, 1056.94f}}) {
            filter->clear();
            filter->setDamping(1);
            filter->setFrequency(hz, shelfFactor, sampleRate);
        }
    }

    /// What is left, after one sample, of the remembered peak and of the transient.
    void setDecays(float peakDecay, float transientRelease) {
        peakDecay_ = peakDecay;
        transientRelease_ = transientRelease;
    }

    float process(StereoFrame in) {
        constexpr float sensitivity = 20;
        const float level = (std::abs(in.left) + std::abs(in.right)) * 0.5f;

        // A high shelf of +20 dB, then a low shelf of -20 dB.
        const StateVariableFilter::Outputs first = first_.tick(level);
        const float lifted = 10 * level - 6.837723f * first.band - 9 * first.low;
        const StateVariableFilter::Outputs second = second_.tick(lifted);
        const float treble = std::abs(lifted - 0.6837722f * second.band - 0.9f * second.low);

        const float lastPeak = std::exchange(peak_, std::max(treble, peak_ * peakDecay_));
        const float rise = std::max((peak_ - lastPeak) * sensitivity, 0.0f);
        transient_ = std::min(1.0f, std::max(rise * rise, transient_ * transientRelease_));
        return transient_;
    }

private:
    StateVariableFilter first_;
    StateVariableFilter second_;
    float peak_ = 0;
    float transient_ = 0;
    float peakDecay_ = 0;
    float transientRelease_ = 0;
};

} // namespace QV::DSP
