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

    /// One sample through the stages at `warp`, the tangent of half their angular frequency.
    Double2 process(Double2 signal, Double2 warp) {
        // Every phaser of the delay has this many, and a chain of known length runs without a loop.
        constexpr int delayStages = 5;
        return count_ == delayStages ? processStages<delayStages>(signal, warp) : processStages(signal, warp, count_);
    }

private:
    template <int Count>
    Double2 processStages(Double2 signal, Double2 warp) {
        return processStages(signal, warp, Count);
    }

    [[gnu::always_inline]] Double2 processStages(Double2 signal, Double2 warp, int count) {
        constexpr double antiDenormal = 1e-18;
        const Double2 warpSquared = warp * warp;
        const Double2 inputGain = (warp - 1) * (warp - 1);
        for (int index = 0; index < count; ++index) {
            Stage& stage = stages_[index];
            // Only one product and one sum wait for the signal, so the rest of the stages' work overlaps.
            const Double2 normalise = 1 / (stage.a2 * warpSquared - stage.a1 * warp + stage.a0);
            const Double2 out = signal * (inputGain * normalise) + stage.s1 * normalise;
            const Double2 low = (signal - stage.a2 * out) * warpSquared;
            const Double2 high = signal - stage.a0 * out;
            stage.s1 = 2 * (low - high) + stage.s2;
            stage.s2 = (2 * signal - stage.a1 * out) * warp + (high + low) + antiDenormal;
            signal = out;
        }
        return signal;
    }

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
