#pragma once

#include "dsp/delay/FXFDelay.h"
#include "dsp/effect/IDSPCoreToEffectBaseAdapter.h"

#include <atomic>

namespace QV::FXFDELAY::DSP {

/// The product's view of the delay core: its few controls, each of which may stand for several of the core's.
/// All values are in 0..1. DSP side only, except for `tempo`.
class FXFDelay final : public QV::DSP::IDSPCoreToEffectBaseAdapter<QV::DSP::FXFDelay> {
public:
    FXFDelay();

    /// Puts everything that the product offers no control for into its neutral position. After `initialize`.
    void applyFixedSettings();

    void setParameter(QV::DSP::DelayParam id, float value) { core().setParameter(id, value); }
    float getParameter(QV::DSP::DelayParam id) const { return core().getParameter(id); }

    void setTempo(double bpm) override;
    /// The tempo that the core uses, in BPM. Any thread.
    double tempo() const { return tempo_; }

    void setStyle(float value);
    void setModulationMode(float value);
    void setStereoMode(float value);
    void setFilterMode(float value);
    void setFilterResonance(float value);
    /// The core has one pair of cuts, which follows the pair of the chosen style.
    void setModernLowCut(float value);
    void setModernHighCut(float value);
    void setVintageLowCut(float value);
    void setVintageHighCut(float value);
    /// For the placeholders in the host's list.
    void setDummy(bool) {}

    float getStyle() const { return style_; }
    float getModulationMode() const { return modulationMode_; }
    float getFilterMode() const { return filterMode_; }
    float getFilterResonance() const { return filterResonance_; }
    float getModernLowCut() const { return modernCuts_.low; }
    float getModernHighCut() const { return modernCuts_.high; }
    float getVintageLowCut() const { return vintageCuts_.low; }
    float getVintageHighCut() const { return vintageCuts_.high; }

    /// The louder channel, from -60 dB (0) to +6 dB (1); 0 while the effect is stopped.
    float getInputMeterMono() const;
    float getOutputMeterMono() const;

private:
    struct Cuts {
        float low = 0;
        float high = 0;
    };

    void updateFilterResonance();
    void publishTempo() { tempo_ = getParameter(QV::DSP::DelayParam::TempoInUse); }
    float meter(QV::DSP::DelayParam left, QV::DSP::DelayParam right) const;

    float style_ = 0;
    float modulationMode_ = 0;
    float filterMode_ = 0;
    float filterResonance_ = 0;
    Cuts modernCuts_;
    Cuts vintageCuts_;
    std::atomic<double> tempo_ = 0;
};

} // namespace QV::FXFDELAY::DSP
