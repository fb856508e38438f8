#pragma once

#include "dsp/StereoFrame.h"

#include <array>
#include <cmath>
#include <numbers>

namespace QV::DSP {

/// Trapezoidal two-pole filter with low-, band- and high-pass outputs. Its tuning uses the first three terms of the
/// tangent's series, so high cut-offs come out lower than asked and stay stable beyond Nyquist: part of the sound.
/// With a vector as `Tuning`, each lane has a cut-off of its own.
template <typename Sample, typename Tuning = float>
class BasicStateVariableFilter {
public:
    struct Outputs {
        Sample low;
        Sample band; ///< Peaks at 1 / damping.
        Sample high;
    };

    Outputs tick(Sample input) {
        const Sample delta = input - ic2_;
        const Sample band = a1_ * ic1_ + a2_ * delta;
        const Sample low = ic2_ + a2_ * ic1_ + a3_ * delta;
        ic1_ = 2.0f * band - ic1_;
        ic2_ = 2.0f * low - ic2_;
        return {low, band, input - damping_ * band - low};
    }

    /// Lanes outside the mask keep their state.
    template <typename Mask>
    Outputs tickWhere(Mask mask, Sample input) {
        const Sample ic1 = ic1_;
        const Sample ic2 = ic2_;
        const Outputs outputs = tick(input);
        ic1_ = mask ? ic1_ : ic1;
        ic2_ = mask ? ic2_ : ic2;
        return outputs;
    }

    /// A filter with each lane's state and tuning as `choose` makes them from this one's and `other`'s, which has the
    /// same damping and scale.
    template <typename Choose>
    BasicStateVariableFilter withLanesOf(const BasicStateVariableFilter& other, Choose choose) const {
        BasicStateVariableFilter result = *this;
        result.ic1_ = choose(ic1_, other.ic1_);
        result.ic2_ = choose(ic2_, other.ic2_);
        result.a1_ = choose(a1_, other.a1_);
        result.a2_ = choose(a2_, other.a2_);
        result.a3_ = choose(a3_, other.a3_);
        result.warp_ = choose(warp_, other.warp_);
        result.fraction_ = choose(fraction_, other.fraction_);
        return result;
    }

    /// Forgets the signal and keeps the tuning.
    void clearState() { ic1_ = ic2_ = Sample{}; }
    /// Forgets the tuning too.
    void clear() { *this = {}; }

    void setFrequency(float hz, float factor, float sampleRate) {
        setWarp(tangent(Tuning{} + pi * hz / sampleRate) * factor);
    }

    /// The cut-off as a fraction of the sample rate divided by the frequency scale.
    void setFrequencyFraction(Tuning fraction) {
        fraction_ = fraction;
        setWarp(tangent(fraction * pi * scale_));
    }

    /// With 2, fractions are fractions of Nyquist.
    void setFrequencyScale(float divisor) {
        scale_ = 1 / divisor;
        setWarp(tangent(pi * scale_ * fraction_));
    }

    /// Damping is 1 / Q.
    void setDamping(float damping) {
        damping_ = damping;
        setWarp(warp_);
    }

    /// The width between the band-pass's -3 dB points.
    void setDampingFromOctaves(float octaves) {
        const float edge = std::exp2(octaves * 0.5f);
        setDamping((edge * edge - 1) / edge);
    }

    void setDampingFromResonance(float resonance) { setDamping(2 - 2 * resonance); }

    /// Sets the integrators' gain, the tangent of half the angular cut-off, directly.
    void setWarp(Tuning warp) {
        warp_ = warp;
        const auto [a1, a2, a3] = coefficientsOf(warp, damping_);
        a1_ = a1;
        a2_ = a2;
        a3_ = a3;
    }

    /// What `setWarp` would work out for each lane of `warps`.
    template <typename Lanes>
    static std::array<Lanes, 3> coefficientsOf(Lanes warps, float damping) {
        const Lanes a1 = 1 / (warps * (warps + damping) + 1);
        const Lanes a2 = warps * a1;
        return {a1, a2, warps * a2};
    }

    /// As `setWarp`, with the coefficients that `coefficientsOf` has given for the present damping.
    void setWarp(Tuning warp, const std::array<Tuning, 3>& coefficients) {
        warp_ = warp;
        a1_ = coefficients[0];
        a2_ = coefficients[1];
        a3_ = coefficients[2];
    }

    float damping() const { return damping_; }

    static constexpr Tuning tangent(Tuning angle) {
        const Tuning square = angle * angle;
        return angle + angle * square * (0.33333334f + 0.13333334f * square);
    }

private:
    static constexpr float pi = std::numbers::pi_v<float>;

    Sample ic1_{};
    Sample ic2_{};
    Tuning a1_{};
    Tuning a2_{};
    Tuning a3_{};
    Tuning warp_{};
    Tuning fraction_{};
    float damping_ = 0;
    float scale_ = 1;
};

using StateVariableFilter = BasicStateVariableFilter<float>;
/// Two sides with one tuning.
using StereoStateVariableFilter = BasicStateVariableFilter<StereoFrame>;

} // namespace QV::DSP
