#include "dsp/cores/StonedPhaser.h"

#include "dsp/blocks/StateVariableFilter.h"

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.030000001f;
constexpr float maxFeedback = 0.85f;

float sweepScale(float value) {
    return std::pow(5.0f, 2 * value - 1);
}

/// A triangle with rounded corners: -1 at phase 0, 1 at both ends. The phase may lie a little outside -1..1.
float sweepShape(float phase) {
    if (phase >= 1) phase -= 2;
    if (phase < -1) phase += 2;
    const float sign = phase >= 0 ? -1 : 1;
    const float y = 2 * phase + sign;
    const float root = (0.026417583f * y - 0.29626507f) * y + 1.6612607f;
    return (root * root - 2.9360311f) * sign;
}

/// Close to 32^exponent between -1 and 1.
float powerOf32(float exponent) {
    const float root = ((0.1097045f * exponent + 0.37984833f) * exponent + 0.8768084f) * exponent + 1.0119737f;
    const float square = root * root;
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
    exponents_ = lastWet_ = {};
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

/// Moves the LFO on and answers the stages' tuning for this sample.
Double2 StonedPhaser::sweep() {
    const auto warp = [this](float exponent) {
        return StateVariableFilter::tangent(powerOf32(exponent) * ramp_[Lane::CentreHz] * radiansPerHz_);
    };
    const Double2 warps{warp(exponents_.left), warp(exponents_.right)};

    const auto phase = static_cast<float>(lfo_.advance());
    const float spread = ramp_[Lane::Spread];
    exponents_ = StereoFrame{sweepShape(phase - spread), sweepShape(phase + spread)} * ramp_[Lane::Width];
    return warps;
}

StereoFrame StonedPhaser::processFrame(StereoFrame in) {
    ramp_.advance();
    const StereoFrame driven = network_.process(in, lastWet_);
    const Double2 wet = stages_.process(Double2{driven.left, driven.right}, sweep());
    lastWet_ = {static_cast<float>(wet[0]), static_cast<float>(wet[1])};
    return crossfade(in, lastWet_, ramp_[Lane::Mix]);
}

} // namespace QV::DSP
