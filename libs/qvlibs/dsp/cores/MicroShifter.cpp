/*
 * Runs each side through its own detune line at a pitch ratio worked out afresh for every frame.
 * The ratio comes from the ramped detune and a smoothed triangle that both sides share, and the
 * result is widened, mixed with the input and scaled.
 */
#include "dsp/cores/MicroShifter.h"

#include <numbers>

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.040000003f;

/// The triangle covers 4 in a cycle and steps once for each side, which makes this 0.2 Hz.
constexpr float lfoStepPerSecond = 0.4f;
constexpr double lfoSmoothingHz = 0.15f;

} // namespace

bool MicroShifter::init() {
    ramp_.clear();
    return true;
}

void MicroShifter::release() {
    left_.release();
    right_.release();
}

bool MicroShifter::prepare(float sampleRate, int blockSize) {
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    left_.prepare(sampleRate);
    right_.prepare(sampleRate);
    lfoStep_ = lfoStepPerSecond / sampleRate;
    lfoSmoothCoef_ = static_cast<float>(std::exp(-2 * std::numbers::pi * lfoSmoothingHz / sampleRate));
    return true;
}

void MicroShifter::activate() {
    ramp_.jumpToRequested();
    SubCore::activate();
}

void MicroShifter::reset() {
    left_.reset();
    right_.reset();
    lfo_ = {};
    lfoSmoothed_ = 0;
}

void MicroShifter::applyParameter(Param param, float value) {
    const bool isDetune = param == Param::DetuneLeft || param == Param::DetuneRight;
    // Maps 0..1 to -1..1 semitones, with no detune at 0.5.
    ramp_.request(param, isDetune ? 2 * value - 1 : value);
    if (inactive()) ramp_.jumpToRequested();
}

/// Steps the LFO, and answers the pitch ratio that it makes of a detune.
float MicroShifter::nextSpeed(float semitones) {
    lfo_.advance(lfoStep_);
    lfoSmoothed_ = (lfoSmoothed_ - lfo_.value) * lfoSmoothCoef_ + lfo_.value;
    // One semitone at full depth gives a ratio of 2^(2/12), about 1.122, when the LFO is at 1, and
    // exactly 1 when it is at -1.
    return std::exp2((lfoSmoothed_ * ramp_[Param::LfoDepth] + 1) * semitones * (1.0f / 12));
}

StereoFrame MicroShifter::processFrame(StereoFrame in) {
    ramp_.advance();
    // Each call to `nextSpeed` moves the shared LFO, so left has to stay before right, in a
    // statement of its own.
    const float left = left_.process(in.left, nextSpeed(ramp_[Param::DetuneLeft]));
    const float right = right_.process(in.right, nextSpeed(ramp_[Param::DetuneRight]));
    // The gain comes after the mix and so scales the dry signal as well.
    return crossfade(in, widen({left, right}, ramp_[Param::Width]), ramp_[Param::Mix]) * ramp_[Param::Gain];
}

} // namespace QV::DSP
