/*
 * Turns parameters into settings for the sweep and the filter, and manages the fade between two
 * responses of that one filter. A mode request starts a fade in which the old mode's weight falls
 * from 1 to 0, and `controlTick` completes it. Requests during a fade wait in a queue of one.
 */
#include "dsp/cores/ModulatedFilter.h"

namespace QV::DSP {
namespace {

constexpr float modeFadeSeconds = 0.040000003f;
constexpr int modeCount = 6;
constexpr float lowestNote = 15;
constexpr float noteSpan = 120;
constexpr float maxResonance = 0.995f;

} // namespace

ModulatedFilter::ModulatedFilter() {
    setParameter(Param::Cutoff, 0);
    setParameter(Param::Resonance, 0);
}

bool ModulatedFilter::init() {
    forBothLfos([](LFOHelper& lfo) { lfo.setSmoothCorrection(true); });

    // With the fade gone, nothing else would finish a change of mode. The first change from here needs no fade.
    mode_ = nextMode_ = queuedMode_.value_or(nextMode_);
    queuedMode_.reset();
    modeFade_.clear();
    return true;
}

bool ModulatedFilter::prepare(float sampleRate, int blockSize) {
    sweep_.prepare(sampleRate);
    modeFade_.prepare(sampleRate, blockSize, modeFadeSeconds);
    return true;
}

void ModulatedFilter::reset() {
    // Only the filter's memory goes; the sweep and a running mode fade carry on.
    filter_.clearState();
}

void ModulatedFilter::controlTick() {
    modeFade_.tick();
    if (!modeFade_.hasLanded()) return;
    mode_ = nextMode_;
    // The new mode is now the old one, so its weight must be full again before another fade can
    // start.
    modeFade_.setNow(Lane::OldModeWeight, 1);
    if (queuedMode_) requestMode(*queuedMode_);
}

void ModulatedFilter::requestMode(FilterMode mode) {
    if (modeFade_.isRamping()) {
        // A later request replaces a waiting one, so only the last of several quick changes is
        // heard.
        queuedMode_ = mode;
        return;
    }
    queuedMode_.reset();
    nextMode_ = mode;
    modeFade_.request(Lane::OldModeWeight, 0);
}

void ModulatedFilter::setTempo(double bpm) {
    sweep_.setTempo(bpm);
}

void ModulatedFilter::setSongPosition(double quarterNotes, bool playing) {
    sweep_.setSongPosition(quarterNotes, playing);
}

void ModulatedFilter::applyParameter(Param param, float value) {
    switch (param) {
    case Param::Cutoff:
    case Param::Depth: {
        const float semitonesUp = noteSpan * stored(Param::Cutoff);
        // Keeps the swing within notes 15 to 135. Cut-off 0.25 lies 30 semitones up, at note 45,
        // with room min(90, 30) = 30; depth 0.5 then swings it by 15.
        const float room = std::min(noteSpan - semitonesUp, semitonesUp);
        sweep_.setNotes(semitonesUp + lowestNote, stored(Param::Depth) * room);
        break;
    }
    case Param::Resonance:
        filter_.setDampingFromResonance(std::min(value, maxResonance));
        // The sweep works out filter coefficients in advance and needs the same damping as the
        // filter.
        sweep_.setDamping(filter_.damping());
        break;
    case Param::Mode: requestMode(static_cast<FilterMode>(stepOf(value, modeCount))); break;
    case Param::Rate: forBothLfos([=](LFOHelper& lfo) { lfo.setValue(value); }); break;
    case Param::Sync: forBothLfos([=](LFOHelper& lfo) { lfo.setSync(value > 0.5f); }); break;
    case Param::StereoPhase: sweep_.changeLfos().right.setPhaseOffset(value); break;
    case Param::RateIndicator:
    case Param::Count: break;
    }
}

float ModulatedFilter::readParameter(Param param) const {
    // Answered by the LFO's sync helper, not from the stored knob value.
    if (param == Param::Rate) return static_cast<float>(syncHelper().value());
    if (param == Param::RateIndicator) return inactive() ? 0 : (sweep_.triangle() + 1) / 2;
    return stored(param);
}

} // namespace QV::DSP
