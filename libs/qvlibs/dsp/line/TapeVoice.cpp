#include "dsp/line/TapeVoice.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace QV::DSP {

namespace {

constexpr double fastestStep = 50.5;
constexpr float fullFlutterCells = 500;
constexpr double fastestFlutteringStep = 4;

/// The heads are never further apart than a second's cells and the flutter.
int reachAt(double sampleRate) {
    return static_cast<int>(sampleRate + 2 * fullFlutterCells * fastestFlutteringStep) + 2;
}

} // namespace

TapeVoice::TapeVoice(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow)
    : modulation_(modulation), wow_(wow), heads_(ring) {}

void TapeVoice::prepare(double sampleRate) {
    sampleRate_ = sampleRate;
    speedChangeGain_.setSettlingTime(0.005, sampleRate);
    bucketSaturator_.prepare(static_cast<float>(sampleRate));
    tuneColouring();
    updateSpeed();
}

int TapeVoice::cellsFor(double sampleRate) {
    return TapeHeads::cellsFor(reachAt(sampleRate));
}

void TapeVoice::reset() {
    heads_.reset(reachAt(sampleRate_));
    queued_ = 0;
    vintageLowPass_ = {};
    speedChangeGain_.settle();
}

void TapeVoice::resetStepHistory() {
    flush();
    heads_.resetStepHistory();
}

void TapeVoice::setKind(VoiceKind kind) {
    kind_ = kind;
    if (kind == VoiceKind::Tape) heads_.setInterpolation(tapeType_.interpolation);
    if (kind == VoiceKind::Bucket) heads_.setInterpolation(Interpolation::Cubic);
    if (kind == VoiceKind::Vintage) heads_.setInterpolation(quality_.interpolation);
    updateSpeed();
}

void TapeVoice::setTapeType(const TapeType& type) {
    tapeType_ = type;
    heads_.setInterpolation(type.interpolation);
    tuneColouring();
    updateSpeed();
}

void TapeVoice::setQuality(const VintageQuality& quality) {
    quality_ = quality;
    heads_.setInterpolation(quality.interpolation);
    resetStepHistory();
    tuneColouring();
    updateSpeed();
}

void TapeVoice::setDelay(StereoDelay delay) {
    delay_ = delay;
    updateSteps();
}

void TapeVoice::setModulationDepth(float depth) {
    speedSwing_ = depth * 0.1;
    updateSteps();
}

void TapeVoice::setBucketAmount(float amount) {
    bucketNoise_ = 0.25f * amount;
    bucketFlutter_ = fullFlutterCells * amount * amount * amount;
    bucketSaturator_.setAmount(amount);
}

void TapeVoice::tuneColouring() {
    vintageCoefficient_ = static_cast<float>(std::exp(-2 * std::numbers::pi * quality_.writeCutoffHz / sampleRate_));
    tapeSaturator_.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
    tapeReadFilter_.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
}

void TapeVoice::updateSpeed() {
    if (kind_ == VoiceKind::Tape) nextHeadSpeed_ = sampleRate_ * tapeType_.speed;
    if (kind_ == VoiceKind::Bucket) nextHeadSpeed_ = sampleRate_;
    if (kind_ == VoiceKind::Vintage) nextHeadSpeed_ = sampleRate_ * quality_.speed;
    nextHeadSpeed_ = std::max(nextHeadSpeed_, 1.0);
    speedChangeGain_.setTarget(0);
    changingSpeed_ = true;
}

void TapeVoice::updateSteps() {
    const auto stepFor = [this](double delay) {
        return delay * fastestStep > headSpeed_ ? headSpeed_ / delay : fastestStep;
    };
    leftStep_ = stepFor(delay_.left);
    rightStep_ = stepFor(delay_.right);
    heads_.setSteps(leftStep_, rightStep_);
}

[[gnu::noinline]] void TapeVoice::advanceSpeedChange() {
    speedChangeGain_.step();
    if (speedChangeGain_.isMoving()) return;
    changingSpeed_ = speedChangeGain_.target() == 0;
    if (!changingSpeed_) return;
    headSpeed_ = nextHeadSpeed_;
    queueLimit_ = headSpeed_ > 2 * fastestStep * queue_.size() ? queue_.size() : 1;
    updateSteps();
    speedChangeGain_.setTarget(1);
}

void TapeVoice::modulateSteps(float quadrature) {
    const float triangle = modulation_.triangle();
    const StereoFrame wave =
        kind_ == VoiceKind::Bucket
            ? StereoFrame{wow_.output(), wow_.output()}
            : StereoFrame{triangle, crossfade(triangle, modulation_.quadratureTriangle(), quadrature)};
    heads_.setSteps(leftStep_ * (wave.left * speedSwing_ + 1), rightStep_ * (wave.right * speedSwing_ + 1));
}

StereoFrame TapeVoice::saturate(StereoFrame input) {
    if (kind_ == VoiceKind::Tape) return tapeSaturator_.process(input);
    const float rumble = (wow_.output() * 0.01f + wow_.envelope()) * bucketNoise_;
    return bucketSaturator_.process(input + StereoFrame{rumble, rumble});
}

[[gnu::flatten, gnu::noinline]] void TapeVoice::flush() {
    const std::span frames(queue_.data(), std::exchange(queued_, 0));
    if (kind_ == VoiceKind::Vintage) {
        vintageShaper_.process(frames);
        StereoFrame lowPass = vintageLowPass_;
        for (StereoFrame& frame : frames)
            frame = lowPass = (lowPass - frame) * vintageCoefficient_ + frame;
        vintageLowPass_ = lowPass;
    }
    heads_.write(frames);
}

StereoFrame TapeVoice::read(float quadrature) {
    if (changingSpeed_) advanceSpeedChange();
    const double extraCells = kind_ == VoiceKind::Bucket
                                  ? bucketFlutter_ * 2 * wow_.envelope() * std::min(leftStep_, fastestFlutteringStep)
                                  : 1;
    StereoFrame output = heads_.read(headSpeed_ + extraCells);
    if (changingSpeed_) output = output * static_cast<float>(speedChangeGain_.value());

    if (speedSwing_ != 0) modulateSteps(quadrature);
    if (!heads_.keepsPace()) flush();
    heads_.advance();
    return kind_ == VoiceKind::Tape ? tapeReadFilter_.process(output) : output;
}

} // namespace QV::DSP
