#pragma once

#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/voices/CompanderLevel.h"
#include "dsp/voices/SineShaper.h"
#include "dsp/voices/TapeKind.h"
#include "dsp/voices/WhiteNoise.h"

namespace QV::DSP {

/// The Tape style's record side: 2:1 compression, hiss, lopsided saturation and the head's loss of treble.
class TapeSaturator {
public:
    void setKind(TapeKind kind, float sampleRate);
    StereoFrame process(StereoFrame input);

private:
    SineShaper shaper_;
    CompanderLevel level_{1};
    float drive_ = 0.5f;
    float outputGain_ = 2;
    float asymmetry_ = 0.125f;
    float noiseLevel_ = 0.016f;
    StereoFrame previousOutput_;
    StereoStateVariableFilter firstLowPass_;
    StereoStateVariableFilter secondLowPass_;
    WhiteNoise noise_;
};

} // namespace QV::DSP
