#include "dsp/cores/ModulatedFilter.h"

namespace QV::DSP {
namespace {

constexpr float modeFadeSeconds = 0.040000003f;
constexpr int modeCount = 6;
constexpr float lowestNote = 15;
constexpr float noteSpan = 120;
constexpr float concertNote = 69;
constexpr float concertHz = 440;
constexpr float maxResonance = 0.995f;

float triangleOf(double phase) {
    return std::max(static_cast<float>(1 - 2 * std::abs(phase)), -1.0f);
}

float response(FilterMode mode, const StateVariableFilter::Outputs& outputs, float input, float damping) {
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

} // namespace

ModulatedFilter::ModulatedFilter() {
    setParameter(Param::Cutoff, 0);
    setParameter(Param::Resonance, 0);
}

bool ModulatedFilter::init() {
    left_.lfo.setSmoothCorrection(true);
    right_.lfo.setSmoothCorrection(true);

    // With the fade gone, nothing else would finish a change of mode. The first change from here needs no fade.
    mode_ = nextMode_ = queuedMode_.value_or(nextMode_);
    queuedMode_.reset();
    modeFade_.clear();
    return true;
}

bool ModulatedFilter::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    tuningStale_ = true;
    left_.lfo.setSampleRate(sampleRate);
    right_.lfo.setSampleRate(sampleRate);
    modeFade_.prepare(sampleRate, blockSize, modeFadeSeconds);
    return true;
}

void ModulatedFilter::reset() {
    left_.filter.clearState();
    right_.filter.clearState();
}

void ModulatedFilter::controlTick() {
    modeFade_.tick();
    if (!modeFade_.hasLanded()) return;
    mode_ = nextMode_;
    modeFade_.setNow(Lane::OldModeWeight, 1);
    if (queuedMode_) requestMode(*queuedMode_);
}

void ModulatedFilter::requestMode(FilterMode mode) {
    if (modeFade_.isRamping()) {
        queuedMode_ = mode;
        return;
    }
    queuedMode_.reset();
    nextMode_ = mode;
    modeFade_.request(Lane::OldModeWeight, 0);
}

void ModulatedFilter::setTempo(double bpm) {
    left_.lfo.setTempo(bpm);
    right_.lfo.setTempo(bpm);
}

void ModulatedFilter::setSongPosition(double quarterNotes, bool playing) {
    left_.lfo.setSongPosition(quarterNotes, playing);
    right_.lfo.setSongPosition(quarterNotes, playing);
}

void ModulatedFilter::applyParameter(Param param, float value) {
    switch (param) {
    case Param::Cutoff:
    case Param::Depth: {
        const float semitonesUp = noteSpan * stored(Param::Cutoff);
        baseNote_ = semitonesUp + lowestNote;
        sweepSemitones_ = stored(Param::Depth) * std::min(noteSpan - semitonesUp, semitonesUp);
        tuningStale_ = true;
        break;
    }
    case Param::Resonance:
        left_.filter.setDampingFromResonance(std::min(value, maxResonance));
        right_.filter.setDampingFromResonance(std::min(value, maxResonance));
        break;
    case Param::Mode: requestMode(static_cast<FilterMode>(stepOf(value, modeCount))); break;
    case Param::Rate:
        left_.lfo.setValue(value);
        right_.lfo.setValue(value);
        break;
    case Param::Sync:
        left_.lfo.setSync(value > 0.5f);
        right_.lfo.setSync(value > 0.5f);
        break;
    case Param::StereoPhase: right_.lfo.setPhaseOffset(value); break;
    case Param::RateIndicator:
    case Param::Count: break;
    }
}

float ModulatedFilter::readParameter(Param param) const {
    if (param == Param::Rate) return static_cast<float>(left_.lfo.value());
    if (param == Param::RateIndicator) return inactive() ? 0 : (left_.triangle + 1) / 2;
    return stored(param);
}

float ModulatedFilter::warpAt(float triangle) const {
    const float hz = concertHz * std::exp2((sweepSemitones_ * triangle + baseNote_ - concertNote) * (1.0f / 12));
    return StateVariableFilter::tangent(hz * std::numbers::pi_v<float> / sampleRate_);
}

float ModulatedFilter::filtered(StateVariableFilter& filter, float input) const {
    const StateVariableFilter::Outputs outputs = filter.tick(input);
    const float current = response(mode_, outputs, input, filter.damping());
    if (!modeFade_.isRamping()) return current;
    return crossfade(response(nextMode_, outputs, input, filter.damping()), current, modeFade_[Lane::OldModeWeight]);
}

StereoFrame ModulatedFilter::processFrame(StereoFrame in) {
    modeFade_.advance();
    left_.triangle = triangleOf(left_.lfo.advance());
    right_.triangle = triangleOf(right_.lfo.advance());

    if (sweepSemitones_ != 0 || tuningStale_) {
        const float leftWarp = warpAt(left_.triangle);
        left_.filter.setWarp(leftWarp);
        right_.filter.setWarp(right_.triangle == left_.triangle ? leftWarp : warpAt(right_.triangle));
        tuningStale_ = false;
    }
    return {filtered(left_.filter, in.left), filtered(right_.filter, in.right)};
}

} // namespace QV::DSP
