/*
 * Sums each stereo frame to mono, runs it through a swept delay line with feedback, and makes two
 * sides from the result. Parameter changes set ramp targets and sweep coefficients, the control
 * tick times the ramps, and the per-frame path reads both. A mode change while active first fades
 * the wet gain to zero; the mode is swapped when that ramp lands. Preparation sizes the line, so
 * it must come before the first frame.
 */
#include "dsp/cores/ChorusFlangerTCSCF.h"

#include <numbers>

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.020000001f;
constexpr float maxDelaySeconds = 0.05f;
// readLine reaches two samples beyond the whole delay: at 48 kHz the oldest age is 2402, in a line
// of 2410.
constexpr std::size_t spareSamples = 10;
constexpr float inputLowpassHz = 4000;
constexpr float inputLowpassGain = 0.54f;
constexpr float feedbackHighPassHz = 141;
constexpr float lineHighPassHz = 472;
constexpr float lineGain = -2.3f;
constexpr float antiDenormal = 1e-20f;

/// Keeps the swept delay above the base delay.
constexpr float squareOffset = 1.11f;

} // namespace

bool ChorusFlangerTCSCF::init() {
    ramp_.clear();
    lfo_.setSmoothCorrection(true);
    modeTarget_ = Mode::Flanger;
    applyMode();
    square_ = 1;
    return true;
}

bool ChorusFlangerTCSCF::prepare(float sampleRate, int blockSize) {
    line_.resize(static_cast<std::size_t>(std::lrint(sampleRate * maxDelaySeconds)) + spareSamples);
    // A lower rate shortens the line, and an index left beyond its end would read and write out of
    // bounds.
    writeIndex_ %= line_.size();
    sampleRate_ = sampleRate;
    radiansPerHz_ = 2 * std::numbers::pi_v<float> / sampleRate;
    lfo_.setSampleRate(sampleRate);
    ramp_.prepare(sampleRate, blockSize, rampSeconds);

    const float corner = inputLowpassHz * radiansPerHz_;
    lowpassA_ = (1 - corner) / (1 + corner);
    lowpassB_ = inputLowpassGain * corner / (1 + corner);
    updateSweep();
    return true;
}

void ChorusFlangerTCSCF::activate() {
    ramp_.jumpToTarget();
    SubCore::activate();
}

void ChorusFlangerTCSCF::reset() {
    lastInput_ = inputLowpass_ = feedbackBass_ = lineBass_ = 0;
    std::ranges::fill(line_, 0.0f);
    writeIndex_ = 0;
    smooth1_ = smooth2_ = sweepTarget();
}

void ChorusFlangerTCSCF::controlTick() {
    ramp_.tick();
    // A landing shows for one tick only, so it is tested right after the tick. A request on any
    // lane restarts the whole ramp and postpones the swap.
    if (modePending_ && (ramp_.hasLanded() || inactive())) applyMode();
}

void ChorusFlangerTCSCF::setTempo(double bpm) {
    lfo_.setTempo(bpm);
    updateSweep();
}

ChorusFlangerTCSCF::Voicing ChorusFlangerTCSCF::voicing() const {
    const float tone = stored(Param::Tone);
    const std::array<Voicing, 3> byMode{{
        {0.0044f, 0.5f, 0.04f, 0.9f * tone, 1, 1.2f, 3.28f},
        {0.00139f, 0.5f, 0.04f, 1, 1.85f * tone, 2.8f, 2},
        {0.00139f, 0.425f, 0.64f * tone, 1, 1, 4.5f, 2},
    }};
    // Picks by the mode in force, not the requested one, so a tone change during the fade still
    // uses the old mode's gains.
    return byMode[static_cast<std::size_t>(mode_)];
}

void ChorusFlangerTCSCF::applyParameter(Param param, float value) {
    switch (param) {
    case Param::Rate: lfo_.setValue(value); break;
    case Param::Sync: lfo_.setSync(value > 0.5f); break;
    case Param::Tone: requestTone(); break;
    case Param::Stereo: ramp_.request(Lane::StereoAmount, 2 * value); break;
    case Param::Mode: requestMode(static_cast<Mode>(thirdOf(value))); break;
    // Depth needs no step here because updateSweep reads its stored value, which must be current
    // before this call; DelayOffset is read per sample.
    case Param::Depth:
    case Param::RateIndicator:
    case Param::DelayOffset:
    case Param::Count: break;
    }
    updateSweep();
    if (inactive()) ramp_.jumpToTarget();
}

float ChorusFlangerTCSCF::readParameter(Param param) const {
    if (param == Param::Rate) return static_cast<float>(lfo_.value());
    if (param == Param::RateIndicator) return inactive() ? 0 : static_cast<float>(std::abs(lfo_.outputPhase()));
    return stored(param);
}

void ChorusFlangerTCSCF::requestMode(Mode mode) {
    if (mode == modeTarget_) return;
    modeTarget_ = mode;
    if (inactive()) return applyMode();
    modePending_ = true;
    ramp_.request(Lane::WetGain, 0);
}

void ChorusFlangerTCSCF::applyMode() {
    mode_ = modeTarget_;
    modePending_ = false;
    // The base delay jumps without a ramp; after a fade, the wet gain of 0 hides the step.
    baseDelaySeconds_ = voicing().baseDelaySeconds;
    ramp_.request(Lane::WetGain, 1);
    requestTone();
    updateSweep();
    if (inactive()) ramp_.jumpToTarget();
}

void ChorusFlangerTCSCF::requestTone() {
    const Voicing gains = voicing();
    ramp_.request(Lane::InputGain, gains.inputGain);
    ramp_.request(Lane::FeedbackGain, gains.feedbackGain);
    ramp_.request(Lane::DirectGain, gains.directGain);
    ramp_.request(Lane::DirectMix, gains.directMix);
    ramp_.request(Lane::Normalize, 1 / (gains.directMix * gains.feedbackGain + 1));
}

void ChorusFlangerTCSCF::updateSweep() {
    const Voicing limits = voicing();
    depthScale_ = limits.depthFactor * (stored(Param::Depth) * stored(Param::Depth));
    smoothCoef_ = static_cast<float>(std::min<double>(lfo_.rateHz(), limits.smoothingCapHz)) * radiansPerHz_;
}

float ChorusFlangerTCSCF::sweepTarget() const {
    // The square is 1 or -1, so the first factor is 2.11 or 0.11. With depthScale_ at 0.5 and no
    // delay offset, the delay heads for 2.055 or 1.055 times its base.
    return (square_ + squareOffset) * depthScale_;
}

float ChorusFlangerTCSCF::nextDelaySamples() {
    const auto phase = static_cast<float>(lfo_.advance());
    // One test covers both a wrap and a change of sign, so a step from 0.9 to -0.9 flips the
    // square once, not twice.
    if (phase < lastPhase_ || (phase < 0) != (lastPhase_ < 0)) square_ = -square_;
    lastPhase_ = phase;
    smooth1_ += (sweepTarget() - smooth1_) * smoothCoef_;
    smooth2_ += (smooth1_ - smooth2_) * smoothCoef_;

    const float seconds = (smooth2_ + 1) * baseDelaySeconds_ + baseDelaySeconds_ * stored(Param::DelayOffset) * 0.5f;
    // At least one sample, because readLine also reads the age one below the whole delay.
    return std::max(1.0f, std::min(seconds, maxDelaySeconds) * sampleRate_);
}

/// Four-point Lagrange interpolation.
float ChorusFlangerTCSCF::readLine(float delaySamples) const {
    const auto whole = static_cast<int>(delaySamples);
    const float fraction = delaySamples - static_cast<float>(whole);
    const auto aged = [this](int age) {
        // Writing runs backwards, so adding an age goes back in time. No age reaches the line's
        // length, so one subtraction is enough to wrap.
        const std::size_t index = writeIndex_ + static_cast<std::size_t>(age);
        return line_[index < line_.size() ? index : index - line_.size()];
    };
    const float x0 = aged(whole - 1);
    const float x1 = aged(whole);
    const float x2 = aged(whole + 1);
    const float x3 = aged(whole + 2);

    const float linear = x2 - x0 * (1.0f / 3) - x1 * 0.5f - x3 * (1.0f / 6);
    const float square = (x0 + x2) * 0.5f - x1;
    const float cubic = (3 * (x1 - x2) + x3 - x0) * (1.0f / 6);
    return x1 + fraction * (linear + fraction * (square + fraction * cubic));
}

void ChorusFlangerTCSCF::writeLine(float sample) {
    line_[writeIndex_] = sample;
    writeIndex_ = (writeIndex_ == 0 ? line_.size() : writeIndex_) - 1;
}

StereoFrame ChorusFlangerTCSCF::processFrame(StereoFrame in) {
    ramp_.advance();
    const float wetGain = ramp_[Lane::WetGain];
    const float input = (in.left + in.right) * ramp_[Lane::InputGain] * wetGain + antiDenormal;
    inputLowpass_ = (input + lastInput_) * lowpassB_ + inputLowpass_ * lowpassA_;
    lastInput_ = input;

    const float send = inputLowpass_ * ramp_[Lane::DirectGain];
    const float direct = input - send * ramp_[Lane::DirectMix];
    const float mixed = (readLine(nextDelaySamples()) + direct) * ramp_[Lane::Normalize];

    // Subtracting a slow follower of the signal makes a high-pass, which keeps DC from circulating
    // in the loop.
    const float feedback = mixed * ramp_[Lane::FeedbackGain] - feedbackBass_;
    feedbackBass_ += feedback * (feedbackHighPassHz * radiansPerHz_);
    const float toLine = feedback + send - lineBass_;
    lineBass_ += toLine * (lineHighPassHz * radiansPerHz_);
    writeLine(lineGain * toLine);

    // At amount 0 the right side equals the left, at 1 it is the direct signal, and at 2 it is 2 *
    // direct - mixed.
    const float right = mixed + (direct - mixed) * ramp_[Lane::StereoAmount];
    const float bypassed = (1 - wetGain * wetGain) * input;
    return {mixed * wetGain + bypassed, right * wetGain + bypassed};
}

} // namespace QV::DSP
