#pragma once

#include "dsp/Vectors.h"

#include <array>

namespace QV::DSP {

/// The phaser's chain of second-order stages, for both sides. Feedback around the chain is folded into the stages'
/// poles, so it has no sample of delay and stays in tune at any frequency.
class PhaserStages {
public:
    static constexpr int maxStages = 20;

    /// Gives the response of `count` squared first-order all-passes with `feedback` (between -1 and 1) around them.
    void design(int count, float feedback);
    void reset();

    /// What the stages make of one sample's warp, the tangent of half their angular frequency. It does not depend on
    /// the signal, so it is worked out for every stage before the signal passes through them.
    struct Tuning {
        Double2 warp;
        Double2 warpSquared;
        std::array<Double2, maxStages> inputGains;
        std::array<Double2, maxStages> normalisers;
    };

    void tune(Double2 warp, Tuning& tuning) const {
        tuning.warp = warp;
        tuning.warpSquared = warp * warp;
        const Double2 inputGain = (warp - 1) * (warp - 1);
        for (int index = 0; index < count_; ++index) {
            const Stage& stage = stages_[index];
            const Double2 normalise = 1 / (stage.a2 * tuning.warpSquared - stage.a1 * warp + stage.a0);
            tuning.inputGains[index] = inputGain * normalise;
            tuning.normalisers[index] = normalise;
        }
    }

    Double2 process(Double2 signal, const Tuning& tuning) {
        constexpr double antiDenormal = 1e-18;
        const Double2 warp = tuning.warp;
        const Double2 warpSquared = tuning.warpSquared;
        for (int index = 0; index < count_; ++index) {
            Stage& stage = stages_[index];
            // Only one product and one sum wait for the signal, so the rest of the stages' work overlaps.
            const Double2 out = signal * tuning.inputGains[index] + stage.s1 * tuning.normalisers[index];
            const Double2 low = (signal - stage.a2 * out) * warpSquared;
            const Double2 high = signal - stage.a0 * out;
            stage.s1 = 2 * (low - high) + stage.s2;
            stage.s2 = (2 * signal - stage.a1 * out) * warp + (high + low) + antiDenormal;
            signal = out;
        }
        return signal;
    }

private:
    struct Stage {
        Double2 a0{1, 1};
        Double2 a1{-2, -2};
        Double2 a2{1, 1};
        Double2 s1{};
        Double2 s2{};
    };

    std::array<Stage, maxStages> stages_{};
    int count_ = 0;
};

} // namespace QV::DSP
