#pragma once

#include "dsp/blocks/ParameterRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/filter/FilterSweep.h"

namespace QV::DSP {

enum class ModulatedFilterParam : std::uint32_t {
    Cutoff, ///< notes 15 to 135
    Resonance,
    Mode, ///< a `FilterMode`, in six equal steps
    Rate,
    Depth, ///< share of the room that the cut-off has on its nearer side
    Sync,
    StereoPhase,   ///< the right LFO leads by up to half a cycle
    RateIndicator, ///< read only
    Count
};

enum class FilterMode { LowPass, HighPass, BandPass, LowMinusHigh, Notch, HighMinusLow };

/// A stereo state-variable filter whose cut-off a triangle LFO sweeps in semitones. A change of mode cross-fades.
class ModulatedFilter final : public SubCore<ModulatedFilter, ModulatedFilterParam> {
public:
    ModulatedFilter();

    bool init() override;
    bool prepare(float sampleRate, int blockSize) override;
    void reset() override;
    void controlTick() override;
    /// Inline, so that it becomes part of the delay's frame: only planning the sweep ahead is a call. A `twin`, a
    /// filter whose settings are the same, may hand over its sweep's plan.
    StereoFrame processFrame(StereoFrame in, const ModulatedFilter* twin = nullptr) {
        modeFade_.advance();
        const FilterSweep::Tuning tuning = sweep_.nextTuning(twin != nullptr ? &twin->sweep_ : nullptr);
        filter_.setWarp(tuning.warp, tuning.coefficients);
        const Float4 input = lanesOf(in);
        const StateVariableFilter4::Outputs outputs = filter_.tick(input);
        const Float4 current = response(mode_, outputs, input, filter_.damping());
        if (!modeFade_.isRamping()) return frameOf(current);
        const Float4 next = response(nextMode_, outputs, input, filter_.damping());
        return frameOf(crossfade(next, current, modeFade_[Lane::OldModeWeight]));
    }

    bool wantsTempo() const override { return true; }
    void setTempo(double bpm) override;
    void setSongPosition(double quarterNotes, bool playing) override;

    const SyncHelper& syncHelper() const { return sweep_.syncHelper(); }

private:
    enum class Lane { OldModeWeight };

    void applyParameter(Param param, float value) override;
    float readParameter(Param param) const override;
    void requestMode(FilterMode mode);

    static Float4 response(FilterMode mode, const StateVariableFilter4::Outputs& outputs, Float4 input, float damping) {
        switch (mode) {
        case FilterMode::LowPass: return outputs.low;
        case FilterMode::HighPass: return outputs.high;
        case FilterMode::BandPass: return damping * outputs.band;
        case FilterMode::LowMinusHigh: return outputs.low - outputs.high;
        case FilterMode::Notch: return input - damping * outputs.band;
        case FilterMode::HighMinusLow: break;
        }
        return outputs.high - outputs.low;
    }

    template <typename Change>
    void forBothLfos(Change change) {
        FilterSweep::Lfos& lfos = sweep_.changeLfos();
        change(lfos.left);
        change(lfos.right);
    }

    FilterSweep sweep_;
    StateVariableFilter4 filter_;

    FilterMode mode_ = FilterMode::LowPass;
    FilterMode nextMode_ = FilterMode::LowPass;
    std::optional<FilterMode> queuedMode_; ///< waits for the running fade
    ParameterRamp<1, Lane> modeFade_;
};

} // namespace QV::DSP
