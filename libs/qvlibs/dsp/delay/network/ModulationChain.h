#pragma once

#include "dsp/Vectors.h"
#include "dsp/blocks/CountedRamp.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/cores/Diffuser.h"
#include "dsp/delay/network/ModulationEffects.h"

#include <array>

namespace QV::DSP {

/// What every repeat passes through between two delay lines: high cut, low cut, the modulation effect and the
/// diffuser. Stages glide in and out, and cost nothing while they are out.
class ModulationChain {
public:
    void init();
    /// Leaves the effects active whatever the delay's own state, and keeps their settings.
    void prepare(float sampleRate, int blockSize);
    void reset();
    void controlTick();
    void setTempo(double bpm);
    void setSongPosition(double quarterNotes, bool playing);

    /// -10 dB above a corner from 200 Hz to 20 kHz; off at 1.
    void setShelf(float value);
    /// From 10 Hz to 1 kHz; off at 0.
    void setHighPass(float value);
    /// Glides one effect in, and all others out.
    void setEffect(ModulationMode mode);
    void setDiffuserOn(bool on) {
        diffuserOn_ = on;
        // The next sample works out again what the chain may skip.
        gliding_ = true;
    }
    /// Once bypassed, the chain forgets its signal.
    void setBypass(bool on);
    /// Bypassed, with nothing gliding, which holds until a setter is called: then `process` hands on its input.
    bool isSettledWire() const { return isWire_ && !gliding_; }
    /// Only the cuts at work, with nothing gliding, which holds until a setter is called: then `processCuts` does what
    /// `process` would.
    bool onlyCuts() const { return !gliding_ && !onlyHighPass_ && !isWire_ && !effectsHeard_ && !diffuserOn_; }
    StereoFrame processCuts(StereoFrame input) { return frameOf(applyCuts(lanesOf(input))); }

    ModulationEffects& effects() { return effects_; }
    const ModulationEffects& effects() const { return effects_; }
    Diffuser& diffuser() { return diffuser_; }
    /// The pitch shifter's latency while either shifter is on.
    float latencyMs() const;

    /// A `twin`, a chain with the same settings, may hand over plans that its effects have made.
    StereoFrame process(StereoFrame input, const ModulationChain* twin = nullptr) {
        if (gliding_) advanceGlides();
        if (onlyHighPass_) {
            highPass_.tick(lanesOf(input));
            return input;
        }
        if (isWire_) return input;

        StereoFrame signal = frameOf(applyCuts(lanesOf(input)));
        // The filter in the loop, on its own, is called straight: the effects' switch would cost a jump each frame.
        if (loneEffect_ == ModulationMode::Filter)
            signal = effects_.modulatedFilter.processFrame(signal,
                                                           twin != nullptr ? &twin->effects_.modulatedFilter : nullptr);
        else if (effectsHeard_)
            signal = loneEffect_ != ModulationMode::Off ? effects_.process(loneEffect_, signal) : applyEffects(signal);
        if (diffuserOn_) signal = diffuser_.processFrame(signal);
        return bypass_.isActive() ? crossfade(signal, input, bypass_.value()) : signal;
    }

private:
    struct Stage {
        ModulationMode mode;
        OnePoleGlide<float> mix{0};
    };

    Float4 applyCuts(Float4 signal) {
        if (shelfMix_.value() > 0) {
            const auto filtered = shelf_.tick(signal);
            signal = mixIn(signal, filtered.band * 0.41018924f + signal * 0.31622776f + filtered.low * 0.6837722f,
                           shelfMix_);
        }
        // Always runs: a low cut-off would take long to settle when it is brought in.
        const Float4 highPassed = highPass_.tick(signal).high;
        return highPassMix_.value() > 0 ? mixIn(signal, highPassed, highPassMix_) : signal;
    }

    /// For a mix above 0.
    template <typename Sample>
    static Sample mixIn(Sample dry, Sample wet, const OnePoleGlide<float>& mix) {
        return mix.isMoving() ? crossfade(dry, wet, mix.value()) : wet;
    }

    template <typename Action>
    void forEachCore(Action action);
    template <typename Action>
    void forEachMix(Action action);
    StereoFrame applyEffects(StereoFrame signal);
    void advanceGlides();

    bool gliding_ = false;
    /// Every stage is out and settled, so the signal passes as it is, but for the high-pass, which keeps running.
    bool onlyHighPass_ = false;
    bool isWire_ = false;
    bool effectsHeard_ = false;
    bool diffuserOn_ = false;
    OnePoleGlide<float> shelfMix_;
    OnePoleGlide<float> highPassMix_;
    StateVariableFilter4 shelf_;
    StateVariableFilter4 highPass_;
    CountedRamp<float> bypass_;
    /// In the order of the signal. The flanger shares the chorus's stage.
    std::array<Stage, 6> stages_{{{ModulationMode::Phaser},
                                  {ModulationMode::Chorus},
                                  {ModulationMode::Pitch},
                                  {ModulationMode::MicroShift},
                                  {ModulationMode::Filter},
                                  {ModulationMode::FrequencyShift}}};
    /// Those whose mix is above 0, in order.
    std::array<std::size_t, 6> heardStages_{};
    std::size_t heardCount_ = 0;
    /// The one heard effect while it is fully in, which needs no mixing; otherwise `Off`.
    ModulationMode loneEffect_ = ModulationMode::Off;
    ModulationMode effect_ = ModulationMode::Off;
    float sampleRate_ = 1;
    float shelfValue_ = 0;
    float highPassValue_ = 0;
    ModulationEffects effects_;
    Diffuser diffuser_;
};

} // namespace QV::DSP
