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

    /// With n = 1 / (a2 w^2 - a1 w + a0) at the warp w, a stage takes x to
    ///   out = (w - 1)^2 n x + n s1
    ///   s1 <- 2 (w^2 - 1) x + 2 (a0 - a2 w^2) out + s2
    ///   s2 <- (w + 1)^2 x - (a2 w^2 + a1 w + a0) out
    /// Each output is the chain's input times `through`, the product of the terms in x so far, plus `partial`, what
    /// the states so far give. So only one product and one sum in the whole chain wait for the signal, and the rest of
    /// the stages' work overlaps.
    [[gnu::always_inline]] Double2 processStages(Double2 input, Double2 warp, int count) {
        constexpr double antiDenormal = 1e-18;
        const Double2 warpSquared = warp * warp;
        const Double2 inputGain = (warp - 1) * (warp - 1);
        const Double2 toFirst = 2 * (warpSquared - 1);
        const Double2 toSecond = (warp + 1) * (warp + 1);
        Double2 signal = input;
        Double2 partial{};
        Double2 through{};
        for (int index = 0; index < count; ++index) {
            Stage& stage = stages_[index];
            const Double2 high = stage.a2 * warpSquared;
            const Double2 middle = stage.a1 * warp;
            const Double2 normalise = 1 / (high - middle + stage.a0);
            const Double2 gain = inputGain * normalise;
            partial = index == 0 ? stage.s1 * normalise : partial * gain + stage.s1 * normalise;
            through = index == 0 ? gain : through * gain;
            const Double2 out = input * through + partial;
            stage.s1 = toFirst * signal + 2 * (stage.a0 - high) * out + stage.s2;
            stage.s2 = toSecond * signal - (high + middle + stage.a0) * out + antiDenormal;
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
