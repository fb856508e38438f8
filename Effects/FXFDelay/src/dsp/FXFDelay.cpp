/*
 * Turns the product's controls, all given as 0..1, into settings of the delay core. A selector
 * value becomes an index into small constant tables, and the entry found there is written to the
 * core. Choices that a later call depends on are also kept in members: the style decides whose
 * cuts reach the core, and the filter mode decides what a resonance step is worth. Controls
 * without a knob get their values from one pass over the fixed lists. Tempo and levels flow the
 * other way, read back from the core.
 */
#include "fxfdelay/dsp/FXFDelay.h"

#include "dsp/delay/DelayModes.h"
#include "fxfdelay/Choices.h"

#include <algorithm>
#include <array>

namespace QV::FXFDELAY::DSP {

namespace {

using QV::DSP::DelayParam;
using QV::DSP::valueOf;

/// A core value for each step of a selector.
using PerChoice = std::array<float, choiceCount>;

// Entries stand in the order of the selector's steps, since select() finds them by position alone.
constexpr PerChoice coreStyles{valueOf(QV::DSP::DelayStyle::Modern), valueOf(QV::DSP::DelayStyle::Vintage),
                               valueOf(QV::DSP::DelayStyle::Diffusion)};
constexpr PerChoice coreModulationModes{valueOf(QV::DSP::ModulationMode::Off), valueOf(QV::DSP::ModulationMode::Phaser),
                                        valueOf(QV::DSP::ModulationMode::Filter)};
/// The last response, high-pass minus low-pass, is what the product calls Notch.
constexpr PerChoice coreFilterModes{0, 1.0f / 6, 1};
/// By filter mode, then by resonance.
constexpr std::array<PerChoice, choiceCount> resonanceTable{{{0, 0.4f, 0.75f}, {0, 0.5f, 0.75f}, {0.1f, 0.4f, 0.7f}}};

// Used for the Wide stereo mode only; the other modes set the spread to 0.
constexpr float wideSpread = 0.3f;
constexpr float diffusionLowCut = 0.05f;
constexpr float diffusionHighCut = 1;
constexpr float meterFloorDb = -60;
constexpr float meterCeilingDb = 6;
constexpr int stereo = 2;

namespace Fixed {

using enum DelayParam;

constexpr std::array centred{Offset, LevelRatio, DryBalance, WetBalance, Width};
constexpr std::array full{FollowHostTempo, PhaserSpread, FilterStereoPhase, FilterInLoop, DiffusionDense};

/// The settings that are held at 0, as runs of neighbouring ids.
struct Run {
    DelayParam first;
    // A run given one id covers just that id.
    DelayParam last = first;
};
// Both ends are included and the ids between them are never named, so this list relies on the
// numeric order of DelayParam. An id inserted inside a run is zeroed as well.
constexpr std::array zeroed{
    Run{ParallelGroups},
    Run{PingPongSide, DualGroups},
    Run{Group1Time, Group2Time},
    Run{Group1TimeMode, Asymmetry},
    Run{DuckerThreshold, DualWidth},
    Run{ModulationOnDry, InternalTempo},
    Run{ChorusTone, ChorusSync},
    Run{ChorusOffset, FlangerSync},
    Run{FlangerOffset, FlangerInLoop},
    Run{PhaserInLoop, FrequencyShiftInLoop},
    Run{PitchMix, MicroShiftInLoop},
    Run{ModernModRate, ModernModStereo},
    Run{TapeType, TapeModStereo},
    Run{BucketAmount, VintageModStereo},
};

} // namespace Fixed

// The result refers into the table. With a temporary table, as in setStyle(), it must be copied
// within the same expression.
template <typename Table>
const auto& select(const Table& table, float value) {
    return table[choiceOf<std::size_t>(value)];
}

bool isChosen(Style style, float value) {
    return choiceOf<Style>(value) == style;
}

} // namespace

FXFDelay::FXFDelay() {
    core().setNumInputs(stereo);
    core().setNumOutputs(stereo);
}

void FXFDelay::applyFixedSettings() {
    for (const DelayParam id : Fixed::centred)
        setParameter(id, 0.5f);
    for (const DelayParam id : Fixed::full)
        setParameter(id, 1);
    for (const auto [first, last] : Fixed::zeroed)
        for (auto id = static_cast<std::uint32_t>(first); id <= static_cast<std::uint32_t>(last); ++id)
            setParameter(static_cast<DelayParam>(id), 0);
    // The loops above have just written FollowHostTempo and InternalTempo, so the tempo in use is
    // read again.
    publishTempo();
}

void FXFDelay::setTempo(double bpm) {
    // The base class takes the tempo first; what is then published is the core's own answer, not
    // bpm.
    IDSPCoreToEffectBaseAdapter::setTempo(bpm);
    publishTempo();
}

void FXFDelay::setStyle(float value) {
    style_ = value;
    // Modern and Vintage bring back the cuts last stored for them, while Diffusion has constant
    // ones. Switching styles therefore loses no cut setting.
    const Cuts cuts = select(std::array{modernCuts_, vintageCuts_, Cuts{diffusionLowCut, diffusionHighCut}}, value);
    setParameter(DelayParam::Style, select(coreStyles, value));
    setParameter(DelayParam::LowCut, cuts.low);
    setParameter(DelayParam::HighCut, cuts.high);
}

void FXFDelay::setModulationMode(float value) {
    modulationMode_ = value;
    setParameter(DelayParam::ModulationMode, select(coreModulationModes, value));
}

void FXFDelay::setStereoMode(float value) {
    const auto mode = choiceOf<StereoMode>(value);
    // Both parameters are written for each mode, so that leaving one clears it: Wide gives 0 and
    // 0.3, Ping Pong gives 1 and 0.
    setParameter(DelayParam::PingPong, mode == StereoMode::PingPong ? 1 : 0);
    setParameter(DelayParam::StereoSpread, mode == StereoMode::Wide ? wideSpread : 0);
}

void FXFDelay::setFilterMode(float value) {
    filterMode_ = value;
    setParameter(DelayParam::FilterMode, select(coreFilterModes, value));
    // The stored resonance step has another core value in the new mode, so it is looked up again.
    updateFilterResonance();
}

void FXFDelay::setFilterResonance(float value) {
    filterResonance_ = value;
    updateFilterResonance();
}

void FXFDelay::updateFilterResonance() {
    // The inner select() picks the row for the mode, the outer one the step in it. Step 0 gives 0
    // in the first mode but 0.1 in the last.
    setParameter(DelayParam::FilterResonance, select(select(resonanceTable, filterMode_), filterResonance_));
}

void FXFDelay::setModernLowCut(float value) {
    modernCuts_.low = value;
    // Under another style the value is only stored, and setStyle() sends it once Modern is chosen.
    if (isChosen(Style::Modern, style_)) setParameter(DelayParam::LowCut, value);
}

void FXFDelay::setModernHighCut(float value) {
    modernCuts_.high = value;
    if (isChosen(Style::Modern, style_)) setParameter(DelayParam::HighCut, value);
}

void FXFDelay::setVintageLowCut(float value) {
    vintageCuts_.low = value;
    if (isChosen(Style::Vintage, style_)) setParameter(DelayParam::LowCut, value);
}

void FXFDelay::setVintageHighCut(float value) {
    vintageCuts_.high = value;
    if (isChosen(Style::Vintage, style_)) setParameter(DelayParam::HighCut, value);
}

float FXFDelay::getInputMeterMono() const {
    return meter(DelayParam::InputLevelLeft, DelayParam::InputLevelRight);
}

float FXFDelay::getOutputMeterMono() const {
    return meter(DelayParam::OutputLevelLeft, DelayParam::OutputLevelRight);
}

float FXFDelay::meter(DelayParam left, DelayParam right) const {
    if (!isRunning()) return 0;
    // Clamping keeps the result in 0..1. A louder channel at -27 dB gives 33 / 66 = 0.5, and 0 dB
    // gives about 0.91.
    const float levelDb = std::clamp(std::max(getParameter(left), getParameter(right)), meterFloorDb, meterCeilingDb);
    return (levelDb - meterFloorDb) / (meterCeilingDb - meterFloorDb);
}

} // namespace QV::FXFDELAY::DSP
