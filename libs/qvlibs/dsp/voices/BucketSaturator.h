#pragma once

#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/voices/SineShaper.h"
#include "dsp/voices/WhiteNoise.h"

namespace QV::DSP {

/// The Bucket style's write side: noise, a saturating low-pass that closes as the signal gets louder, and a band-pass
/// that narrows with the amount.
class BucketSaturator {
public:
    void prepare(float sampleRate);
    void setAmount(float amount);
    void setDrive(float drive);
    void setHiss(bool on);
    void setWideBand(bool on);

    StereoFrame process(StereoFrame input);

private:
    void applySettings();
    StereoFrame cutoffGainFor(StereoFrame signal);
    StereoFrame saturatingLowPass(StereoFrame signal, StereoFrame cutoffGain);

    float amount_ = 0;
    float inputGain_ = 1;
    bool hiss_ = false;
    bool wideBand_ = false;

    StereoFrame noiseState_;
    float noiseCoefficient_ = 0;
    float gainNoise_ = 0;
    float addedNoise_ = 0;
    StereoFrame envelope_;
    float attack_ = 0;
    float release_ = 0;
    StereoFrame integrator_;
    SineShaper smoother_;
    StereoStateVariableFilter bandPass_;
    WhiteNoise noise_;
};

} // namespace QV::DSP
