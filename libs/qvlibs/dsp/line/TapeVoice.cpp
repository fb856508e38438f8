#include "dsp/line/TapeVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QV::DSP {

namespace {

constexpr double fastestStep = 50.5;
constexpr float fullFlutterCells = 500;
constexpr double fastestFlutteringStep = 4;

} // namespace

TapeVoice::TapeVoice(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow)
    : modulation_(modulation), wow_(wow), sides_{Side(ring.left), Side(ring.right)} {}

void TapeVoice::prepare(double sampleRate) {
    sampleRate_ = sampleRate;
    speedChangeGain_.setSettlingTime(0.005, sampleRate);
    for (Side& side : sides_)
        side.bucketSaturator.prepare(static_cast<float>(sampleRate));
    tuneColouring();
    updateSpeed();
}

void TapeVoice::reset() {
    // The heads are never more than a second's cells apart, plus the flutter and the filtered cells.
    const auto reach = static_cast<std::int64_t>(sampleRate_ + 3 * fullFlutterCells * fastestFlutteringStep);
    for (Side& side : sides_) {
        side.head.reset(reach);
        side.vintageLowPass = 0;
    }
    speedChangeGain_.settle();
}

void TapeVoice::resetStepHistory() {
    for (Side& side : sides_)
        side.head.resetStepHistory();
}

void TapeVoice::setKind(VoiceKind kind) {
    kind_ = kind;
    if (kind == VoiceKind::Tape) setInterpolation(tapeType_.interpolation);
    if (kind == VoiceKind::Bucket) setInterpolation(Interpolation::Cubic);
    if (kind == VoiceKind::Vintage) setInterpolation(quality_.interpolation);
    updateSpeed();
}

void TapeVoice::setTapeType(const TapeType& type) {
    tapeType_ = type;
    setInterpolation(type.interpolation);
    tuneColouring();
    updateSpeed();
}

void TapeVoice::setQuality(const VintageQuality& quality) {
    quality_ = quality;
    setInterpolation(quality.interpolation);
    resetStepHistory();
    tuneColouring();
    updateSpeed();
}

void TapeVoice::setDelay(StereoDelay delay) {
    delay_ = delay;
    updateSteps();
}

void TapeVoice::setBucketAmount(float amount) {
    bucketNoise_ = 0.25f * amount;
    bucketFlutter_ = fullFlutterCells * amount * amount * amount;
    for (Side& side : sides_)
        side.bucketSaturator.setAmount(amount);
}

void TapeVoice::setBucketDrive(float drive) {
    for (Side& side : sides_)
        side.bucketSaturator.setDrive(drive);
}

void TapeVoice::setBucketHiss(bool on) {
    for (Side& side : sides_)
        side.bucketSaturator.setHiss(on);
}

void TapeVoice::tuneColouring() {
    vintageCoefficient_ = static_cast<float>(std::exp(-2 * std::numbers::pi * quality_.writeCutoffHz / sampleRate_));
    for (Side& side : sides_) {
        side.tapeSaturator.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
        side.tapeReadFilter.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
    }
}

void TapeVoice::setInterpolation(Interpolation interpolation) {
    for (Side& side : sides_)
        side.head.setInterpolation(interpolation);
}

void TapeVoice::updateSpeed() {
    if (kind_ == VoiceKind::Tape) nextHeadSpeed_ = sampleRate_ * tapeType_.speed;
    if (kind_ == VoiceKind::Bucket) nextHeadSpeed_ = sampleRate_;
    if (kind_ == VoiceKind::Vintage) nextHeadSpeed_ = sampleRate_ * quality_.speed;
    nextHeadSpeed_ = std::max(nextHeadSpeed_, 1.0);
    speedChangeGain_.setTarget(0);
}

void TapeVoice::updateSteps() {
    const auto stepFor = [this](double delay) {
        return delay * fastestStep > headSpeed_ ? headSpeed_ / delay : fastestStep;
    };
    sides_[0].step = stepFor(delay_.left);
    sides_[1].step = stepFor(delay_.right);
}

void TapeVoice::advanceSpeedChange() {
    speedChangeGain_.step();
    if (speedChangeGain_.isMoving() || speedChangeGain_.target() != 0) return;
    headSpeed_ = nextHeadSpeed_;
    updateSteps();
    speedChangeGain_.setTarget(1);
}

inline float TapeVoice::colour(Side& side, float input) {
    if (kind_ == VoiceKind::Tape) return side.tapeSaturator.process(input);
    if (kind_ == VoiceKind::Bucket)
        return side.bucketSaturator.process(input + (wow_.output() * 0.01f + wow_.envelope()) * bucketNoise_);
    const float shaped = side.vintageShaper.process(input);
    return side.vintageLowPass = (side.vintageLowPass - shaped) * vintageCoefficient_ + shaped;
}

void TapeVoice::write(StereoFrame input) {
    auto& [left, right] = sides_;
    left.head.write(colour(left, input.left));
    right.head.write(colour(right, input.right));
}

StereoFrame TapeVoice::read(float quadrature) {
    auto& [left, right] = sides_;
    advanceSpeedChange();

    double distance = headSpeed_;
    StereoFrame wave;
    if (kind_ == VoiceKind::Bucket) {
        distance += bucketFlutter_ * 2 * wow_.envelope() * std::min(left.step, fastestFlutteringStep);
        wave = {wow_.output(), wow_.output()};
    } else {
        distance += 1;
        wave = {modulation_.triangle(),
                crossfade(modulation_.triangle(), modulation_.quadratureTriangle(), quadrature)};
    }

    const StereoFrame output =
        StereoFrame{left.head.read(distance), right.head.read(distance)} * static_cast<float>(speedChangeGain_.value());
    left.head.advance(left.step * (wave.left * speedSwing_ + 1));
    right.head.advance(right.step * (wave.right * speedSwing_ + 1));

    if (kind_ != VoiceKind::Tape) return output;
    return {left.tapeReadFilter.process(output.left), right.tapeReadFilter.process(output.right)};
}

} // namespace QV::DSP
