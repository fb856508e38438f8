#include "dsp/cores/StonedPhaser.h"

#include "dsp/HotPath.h"

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.030000001f;
constexpr float maxFeedback = 0.85f;

float sweepScale(float value) {
    return std::pow(5.0f, 2 * value - 1);
}

/// A triangle with rounded corners: -1 at phase 0, 1 at both ends. A phase may lie a little outside -1..1.
Float4 sweepShape(Float4 phases) {
    phases = phases >= 1 ? phases - 2 : phases;
    phases = phases < -1 ? phases + 2 : phases;
    const Float4 sign = phases >= 0 ? -1.0f : 1.0f;
    const Float4 y = 2 * phases + sign;
    const Float4 root = (0.026417583f * y - 0.29626507f) * y + 1.6612607f;
    return (root * root - 2.9360311f) * sign;
}

/// Close to 32^exponent between -1 and 1.
Float4 powerOf32(Float4 exponent) {
    const Float4 root = ((0.1097045f * exponent + 0.37984833f) * exponent + 0.8768084f) * exponent + 1.0119737f;
    const Float4 square = root * root;
    return square * square + 0.0042635705f;
}

} // namespace

bool StonedPhaser::init() {
    ramp_.clear();
    lfo_.setSmoothCorrection(true);
    lowScale_ = highScale_ = sweepScale(0);
    range_ = colorRange;
    return true;
}

bool StonedPhaser::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    radiansPerHz_ = std::numbers::pi_v<float> / sampleRate;
    warpsAhead_ = false;
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    lfo_.setSampleRate(sampleRate);
    design();
    return true;
}

void StonedPhaser::activate() {
    applyStructure();
    ramp_.jumpToTarget();
    SubCore::activate();
}

void StonedPhaser::reset() {
    exponents_ = Float4{};
    warpsAhead_ = false;
    lastWet_ = {};
    network_.reset();
    stages_.reset();
}

void StonedPhaser::controlTick() {
    ramp_.tick();
    if (pendingChange_ && (ramp_.hasLanded() || inactive())) applyStructure();
}

void StonedPhaser::applyParameter(Param param, float value) {
    switch (param) {
    case Param::Color:
        store(param, value > 0.5f);
        range_ = value > 0.5f ? colorRange : plainRange;
        requestStructure();
        requestSweep();
        break;
    case Param::FeedbackInvert:
    case Param::FeedbackAmount:
    case Param::Stages: requestStructure(); break;
    case Param::Sync: lfo_.setSync(value > 0.5f); break;
    case Param::Rate: lfo_.setValue(value); break;
    case Param::SweepLow:
    case Param::SweepHigh:
        (param == Param::SweepLow ? lowScale_ : highScale_) = sweepScale(value);
        requestSweep();
        break;
    case Param::StereoSpread: ramp_.request(Lane::Spread, value - 0.5f); break;
    case Param::Mix:
        if (!pendingChange_) requestMix();
        break;
    case Param::RateIndicator:
    case Param::Count: break;
    }
    if (inactive()) ramp_.jumpToTarget();
}

float StonedPhaser::readParameter(Param param) const {
    if (param == Param::Rate) return static_cast<float>(lfo_.value());
    if (param == Param::RateIndicator) return inactive() ? 0 : static_cast<float>(std::abs(lfo_.outputPhase()));
    return stored(param);
}

void StonedPhaser::requestSweep() {
    constexpr float narrowest = 0.001f;
    constexpr float reciprocalLog32 = 0.28853902f;
    const float lowHz = lowScale_ * range_.lowHz;
    const float highHz = highScale_ * range_.highHz;
    const float centreHz = std::sqrt(lowHz * highHz);
    const bool sweeps = std::abs(lowHz - highHz) / centreHz > narrowest;
    ramp_.request(Lane::CentreHz, centreHz);
    ramp_.request(Lane::Width, sweeps ? reciprocalLog32 * std::log(std::sqrt(highHz / lowHz)) : 0);
}

/// Feedback makes the wet signal quieter between its peaks, so the middle of the knob moves towards it.
void StonedPhaser::requestMix() {
    const float mix = stored(Param::Mix);
    const float midpoint = (std::abs(structure_.feedback) + 1) * 0.5f;
    ramp_.request(Lane::Mix, mix >= 0.5f ? (2 * mix - 1) * (1 - midpoint) + midpoint : 2 * mix * midpoint);
}

void StonedPhaser::requestStructure() {
    const float sign = stored(Param::FeedbackInvert) > 0.5f ? -1 : 1;
    const float feedback = stored(Param::FeedbackAmount) * stored(Param::Color) * sign;
    const Structure wanted{static_cast<int>(PhaserStages::maxStages * stored(Param::Stages)),
                           std::clamp(feedback, -maxFeedback, maxFeedback)};
    if (wanted == nextStructure_) return;

    nextStructure_ = wanted;
    if (inactive()) return applyStructure();
    pendingChange_ = true;
    ramp_.request(Lane::Mix, 0);
}

void StonedPhaser::applyStructure() {
    structure_ = nextStructure_;
    pendingChange_ = false;
    requestMix();
    design();
}

void StonedPhaser::design() {
    stages_.design(structure_.stages, structure_.feedback);
    network_.design(structure_.feedback, sampleRate_);
}

/// The stages' warps for the sweep in `exponents_`, around `centreHz`.
Float4 StonedPhaser::warpsFor(float centreHz) const {
    // Only a very low sample rate gets here; beyond it the tuning would leap so fast that the stages blow up.
    constexpr float maxAngle = std::numbers::pi_v<float>;
    const Float4 angles = powerOf32(exponents_) * centreHz * radiansPerHz_;
    return StateVariableFilter4::tangent(angles < maxAngle ? angles : maxAngle);
}

/// Moves the LFO on, to the sweep that the next sample hears.
void StonedPhaser::sweep() {
    const float spread = ramp_[Lane::Spread];
    exponents_ = sweepShape(static_cast<float>(lfo_.advance()) + Float4{-spread, spread}) * ramp_[Lane::Width];
}

VANTREL_HOT_PATH StereoFrame StonedPhaser::processFrame(StereoFrame in) {
    ramp_.advance();
    const float centreHz = ramp_[Lane::CentreHz];
    const Float4 warps = warpsAhead_ && nextCentreHz_ == centreHz ? nextWarps_ : warpsFor(centreHz);
    stages_.tune(Double2{warps[0], warps[1]}, tuning_);

    // The next sample's warps do not wait for the signal, so that work overlaps this sample's.
    sweep();
    nextCentreHz_ = ramp_.next(Lane::CentreHz);
    nextWarps_ = warpsFor(nextCentreHz_);
    warpsAhead_ = true;

    const StereoFrame driven = network_.process(in, lastWet_);
    const Double2 wet = stages_.process(Double2{driven.left, driven.right}, tuning_);
    lastWet_ = {static_cast<float>(wet[0]), static_cast<float>(wet[1])};
    return crossfade(in, lastWet_, ramp_[Lane::Mix]);
}

} // namespace QV::DSP
