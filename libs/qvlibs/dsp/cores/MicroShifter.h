#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/LinearRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/shifters/DetuneLine.h"
#include "dsp/modulation/TriangleOscillator.h"

namespace QV::DSP {

enum class MicroShifterParam : std::uint32_t {
    DetuneLeft, ///< a semitone down to a semitone up
    DetuneRight,
    Width, ///< mono at 0, unchanged at 0.5
    Mix,
    Gain,
    LfoDepth, ///< at 1 the detune swings between nothing and double
    Count
};

/// Detunes each side by up to a semitone; a slow triangle widens and narrows the detune.
class MicroShifter final : public SubCore<MicroShifter, MicroShifterParam>, public qv::memory::aligned_object<64> {
public:
    bool init() override;
    void release() override;
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void reset() override;
    void controlTick() override { ramp_.tick(); }
    StereoFrame processFrame(StereoFrame in);

private:
    void applyParameter(Param param, float value) override;
    float nextSpeed(float semitones);

    LinearRamp<8, Param> ramp_; ///< a lane for each parameter
    DetuneLine left_;
    DetuneLine right_;
    TriangleOscillator lfo_;
    float lfoStep_ = 0;
    float lfoSmoothed_ = 0;
    float lfoSmoothCoef_ = 0;
};

} // namespace QV::DSP
