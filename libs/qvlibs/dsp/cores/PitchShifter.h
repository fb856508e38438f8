#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/LinearRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/shifters/GrainAlignment.h"
#include "dsp/cores/shifters/TransientDetector.h"

namespace QV::DSP {

enum class PitchShifterParam : std::uint32_t {
    Semitones, ///< -12 to 12, for both voices; a voice's total is held within 13
    SemitonesA,
    SemitonesB,
    Cents, ///< -100 to 100, for both voices
    CentsA,
    CentsB,
    Mix,
    GrainSize,
    PitchScaling, ///< how much the pitch changes the grains' length
    FadeSpan,     ///< at 1 the fades are twice as fast
    WindowShape,  ///< triangle, half sine, Hann
    JitterBase,   ///< the largest random factor on a grain's length, 1 to 8
    JitterFloor,  ///< the smallest share of it
    JitterDepth,
    Jitter,           ///< how much of its forerunner's length a grain keeps
    PeakDecay,        ///< up to 5 s
    TransientRelease, ///< up to 5 s
    TransientAmount,
    Character, ///< in thirds, presets for `GrainSize` to `TransientAmount`
    Count
};

/// A granular pitch shifter with voice A on the left and voice B on the right. Grains follow the pitch, vary at random
/// and shrink on transients.
class PitchShifter final : public SubCore<PitchShifter, PitchShifterParam>, public qv::memory::aligned_object<64> {
public:
    bool init() override;
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void reset() override;
    void controlTick() override { ramp_.tick(); }
    StereoFrame processFrame(StereoFrame in);

    /// How far the slower voice lags the input just now.
    float latencyMs() const { return std::max(voiceA_.delaySamples(), voiceB_.delaySamples()) / sampleRate_ * 1000; }

private:
    enum class Lane { WindowShape, FadeSpan, TransientAmount, Mix, GainA, GainB };

    void applyParameter(Param param, float value) override;
    void applyCharacter(float value);
    void updatePitches();
    void updateVoiceGains();
    void updateTiming();
    float nextRandomFactor();
    void scheduleGrains();

    float sampleRate_ = 1;
    LinearRamp<8, Lane> ramp_;
    std::array<float, 6> pitchSettings_{}; ///< semitones and cents, by parameter
    TransientDetector detector_;
    GrainTiming timing_;
    GrainVoice voiceA_;
    GrainVoice voiceB_;
    GrainAlignment alignment_;
    std::size_t noiseIndex_ = 0;
};

} // namespace QV::DSP
