#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/AlignedObject.h"
#include "dsp/blocks/ParameterRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/modulation/LFOHelper.h"

namespace QV::DSP {

enum class ChorusFlangerParam : std::uint32_t {
    Rate,
    Depth,
    Tone,   ///< by mode: the wet level, the direct signal's cancellation, the feedback
    Stereo, ///< the right output equals the left at 0, is the direct path at 0.5 and has the wet part inverted at 1
    Sync,
    Mode,          ///< in thirds: chorus, vibrato, flanger
    RateIndicator, ///< read only
    DelayOffset,   ///< lengthens the delay by up to half the mode's base delay
    Count
};

/// A chorus and flanger in the bucket-brigade manner: the summed inputs go through one modulated line with a filtered
/// feedback loop. While it is active, a new mode waits for the effect to fade out.
class ChorusFlangerTCSCF final : public SubCore<ChorusFlangerTCSCF, ChorusFlangerParam>,
                                 public qv::memory::aligned_object<64> {
public:
    bool init() override;
    void release() override { line_ = AlignedFloatVector(); }
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void reset() override;
    void controlTick() override;
    StereoFrame processFrame(StereoFrame in);

    bool wantsTempo() const override { return true; }
    void setTempo(double bpm) override;
    bool wantsSongPosition() const override { return true; }
    void setSongPosition(double quarterNotes, bool playing) override { lfo_.setSongPosition(quarterNotes, playing); }

    const SyncHelper& syncHelper() const { return lfo_; }

private:
    enum class Mode { Chorus, Vibrato, Flanger };
    enum class Lane { StereoAmount, Normalize, WetGain, InputGain, FeedbackGain, DirectGain, DirectMix };

    struct Voicing {
        float baseDelaySeconds;
        float inputGain;
        float feedbackGain;
        float directGain;
        float directMix;
        float depthFactor;
        float smoothingCapHz;
    };

    Voicing voicing() const;
    void applyParameter(Param param, float value) override;
    float readParameter(Param param) const override;
    void requestMode(Mode mode);
    void applyMode();
    void requestTone();
    void updateSweep();
    float sweepTarget() const;
    float nextDelaySamples();
    float readLine(float delaySamples) const;
    void writeLine(float sample);

    Mode mode_ = Mode::Vibrato;
    Mode modeTarget_ = Mode::Vibrato;
    bool modePending_ = false;
    ParameterRamp<8, Lane> ramp_;

    float sampleRate_ = 1;
    float radiansPerHz_ = 0;
    float baseDelaySeconds_ = 0;

    // The sweep is a square wave through two one-pole low-passes.
    LFOHelper lfo_;
    float lastPhase_ = 0;
    float square_ = 1;
    float depthScale_ = 0;
    float smoothCoef_ = 0;
    float smooth1_ = 0;
    float smooth2_ = 0;

    float lowpassA_ = 0;
    float lowpassB_ = 0;
    float lastInput_ = 0;
    float inputLowpass_ = 0;
    float feedbackBass_ = 0; ///< what the high-pass in the feedback path takes out
    float lineBass_ = 0;     ///< and the one in front of the line

    AlignedFloatVector line_; ///< written backwards: older samples lie at higher indices
    std::size_t writeIndex_ = 0;
};

} // namespace QV::DSP
