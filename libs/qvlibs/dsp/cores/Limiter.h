#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/ParameterRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/tables/DbToGain.h"

#include <bit>
#include <limits>
#include <numbers>

namespace QV::DSP {

enum class LimiterParam : std::uint32_t {
    InputGain,  ///< +40 dB at 0, unity at 1
    Release,    ///< up to 6 s
    OutputGain, ///< -40 dB at 0, unity at 1
    SideChain,
    PeakMode, ///< no attack time
    Count
};

/// Holds a stereo signal at 0 dB with a fast and a very slow follower, and clips what gets past them at 2.5.
/// Gain reduction survives `reset`, so a transport stop does not pump. Silent until both gains have been set.
class Limiter final : public SubCore<Limiter, LimiterParam>, public qv::memory::aligned_object<64> {
public:
    bool init() override;
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void deactivate() override;
    void reset() override {}
    void controlTick() override { ramp_.tick(); }

    /// Inputs 2 and 3 are read only while the side chain is on.
    int getNumInputs() const override { return 4; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

    /// The signal is its own side chain.
    StereoFrame processFrame(StereoFrame in) {
        const StereoFrame signal = sanitised(in);
        return limit(signal, signal);
    }

private:
    enum class Lane { InputGain, OutputGain };

    void applyParameter(Param param, float value) override;
    void updateFollowers();

    static StereoFrame sanitised(StereoFrame frame) { return {finiteOrZero(frame.left), finiteOrZero(frame.right)}; }

    /// 20 log10 of a positive number, to single precision. A call into the maths library would cost more than the
    /// rest of the limiter.
    static float decibelsOf(float level) {
        constexpr int mantissaBits = 23;
        constexpr float dbPerNeper = 8.6858902f;
        const auto bits = std::bit_cast<std::int32_t>(level);
        const std::int32_t octaves =
            (bits - std::bit_cast<std::int32_t>(std::numbers::sqrt2_v<float> / 2)) >> mantissaBits;
        const auto nearOne = std::bit_cast<float>(bits - (octaves << mantissaBits));

        // ln x = 2 artanh((x - 1) / (x + 1))
        const float t = (nearOne - 1) / (nearOne + 1);
        const float t2 = t * t;
        const float logarithm = t * (2 + t2 * (2.0f / 3 + t2 * (2.0f / 5 + t2 * (2.0f / 7))));
        return dbPerNeper * (logarithm + std::numbers::ln2_v<float> * static_cast<float>(octaves));
    }

    /// Answers by how many decibels the signal is too loud.
    float follow(StereoFrame detected) {
        constexpr float floor = 1e-12f;
        constexpr float smallestLevel = std::numeric_limits<float>::min();
        const float level = std::max(std::abs(detected.left + floor), std::abs(detected.right + floor));
        const float db = decibelsOf(std::max(level, smallestLevel));

        // Music crosses the followers at random, which a branch cannot predict; an index costs nothing.
        envelopeDb_ = (envelopeDb_ - db) * envelopeCoefs_[db > envelopeDb_] + db;
        holdDb_ = (holdDb_ - db) * holdCoefs_[db > holdDb_] + db;
        return std::max(holdDb_, envelopeDb_);
    }

    StereoFrame limit(StereoFrame signal, StereoFrame detected) {
        constexpr float ceiling = 2.5f;
        ramp_.advance();
        const float excessDb = follow(detected * ramp_[Lane::InputGain]);
        float gain = ramp_[Lane::OutputGain];
        if (sideChain_) gain *= ramp_[Lane::InputGain];
        if (excessDb > 0) gain *= dbToGain(-excessDb);

        const StereoFrame out = signal * gain;
        return {std::min(std::max(out.left, -ceiling), ceiling), std::min(std::max(out.right, -ceiling), ceiling)};
    }

    ParameterRamp<2, Lane> ramp_;
    float sampleRate_ = 1;
    float releaseSeconds_ = 0.01f;
    bool sideChain_ = false;
    float envelopeDb_ = 0;
    float holdDb_ = 0;
    std::array<float, 2> envelopeCoefs_{}; ///< falling, rising
    std::array<float, 2> holdCoefs_{};
};

} // namespace QV::DSP
