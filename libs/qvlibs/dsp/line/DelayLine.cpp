#include "dsp/line/DelayLine.h"

#include <algorithm>

namespace QV::DSP {

DelayLine::DelayLine(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow)
    : clean_(ring, modulation), ring_(ring), tape_(ring, modulation, wow) {}

void DelayLine::prepare(double minMs, double maxMs, double sampleRate, double spreadRangeMs) {
    constexpr double rampMs = 80;

    const auto samplesIn = [sampleRate](double ms) { return static_cast<int>(sampleRate * ms * 0.001); };
    minMs_ = minMs;
    maxMs_ = maxMs;
    minSamples_ = samplesIn(minMs);
    maxSamples_ = samplesIn(maxMs);
    spreadSamples_ = samplesIn(spreadRangeMs);

    const int longestDelay = maxSamples_ + spreadSamples_ / 2 + 1;
    const int cells = std::max(CleanVoice::cellsFor(sampleRate, longestDelay), TapeVoice::cellsFor(sampleRate));
    // Every core starts out at 44.1 kHz, and most go on to 48: leave room for that.
    for (SampleRing* side : {&ring_.left, &ring_.right})
        side->reserve(cells, cells / 10);

    for (CountedRamp<float>* ramp : ramps())
        ramp->setLengthMs(sampleRate, rampMs, 0.001f);
    clean_.prepare(sampleRate, longestDelay);
    tape_.prepare(sampleRate);
    reset();
}

void DelayLine::reset() {
    kind_ == VoiceKind::Clean ? clean_.reset() : tape_.reset();
    for (CountedRamp<float>* ramp : ramps())
        ramp->settle();
    noteRampStates();
}

double DelayLine::normalizedTime(double ms) const {
    return (std::clamp(ms, minMs_, maxMs_) - minMs_) / (maxMs_ - minMs_);
}

void DelayLine::setTimes(double normalizedTime, double spread) {
    const double centre = (maxSamples_ - minSamples_) * normalizedTime + minSamples_;
    const double offset = spreadSamples_ * spread * 0.5;
    delay_ = {std::max(centre + offset, 0.0), std::max(centre - offset, 0.0)};
    clean_.setDelay(delay_);
    tape_.setDelay(delay_);
}

void DelayLine::setVoiceKind(VoiceKind kind) {
    kind_ = kind;
    tape_.setKind(kind);
    applyModulation();
}

void DelayLine::setModulationDepth(VoiceKind kind, float depth) {
    modulationOf(kind).depth = depth;
    applyModulation();
}

void DelayLine::setStereoModulation(VoiceKind kind, bool on) {
    modulationOf(kind).stereo = on;
    applyModulation();
}

void DelayLine::applyModulation() {
    const KindModulation& modulation = modulationOf(kind_);
    clean_.setModulationDepth(modulation.depth);
    tape_.setModulationDepth(modulation.depth);
    retarget(quadrature_, modulation.stereo ? 1 : 0);
}

void DelayLine::retarget(CountedRamp<float>& ramp, float target) {
    if (target == ramp.target()) return;
    ramp.setTarget(target);
    noteRampStates();
}

void DelayLine::advanceRamps() {
    loopGain_.step();
    level_.step();
    quadrature_.step();
    if (bypass_.step() && bypass_.target() == 1) reset();
    noteRampStates();
}

void DelayLine::noteRampStates() {
    ramping_ = std::ranges::any_of(ramps(), &CountedRamp<float>::isActive);
    isWire_ = bypass_.target() == 1 && !bypass_.isActive();
    steadyGain_ = level_.value() * loopGain_.value();
}

} // namespace QV::DSP
