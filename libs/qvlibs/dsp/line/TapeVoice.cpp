/*
 * Delays sound by moving write and read heads over a ring at a speed set by the delay, while the
 * cells between them stay near a set count. Input frames gather in a queue and reach the heads no
 * later than when it fills; with steady Vintage settings, output is read a run ahead. A new head
 * distance waits in nextHeadSpeed_ until reads have faded the voice out. Setters that change
 * interpolation, speed or steps first take back the frames read ahead.
 */
#include "dsp/line/TapeVoice.h"

#include "dsp/HotPath.h"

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
    // At 48000 this gives 48000 + 4000 + 2 = 52002; the 4000 is what readFromHeads adds at full
    // flutter, an envelope of 1 and a step of 4 or more.
    return static_cast<int>(sampleRate + 2 * fullFlutterCells * fastestFlutteringStep) + 2;
}

} // namespace

TapeVoice::TapeVoice(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow)
    : modulation_(modulation), wow_(wow), heads_(ring) {}

void TapeVoice::prepare(double sampleRate) {
    // The ring may be a new one.
    nextAhead_ = readAhead_.size();
    queued_ = 0;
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
    nextAhead_ = readAhead_.size();
    vintageLowPass_ = {};
    speedChangeGain_.settle();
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
    if (std::exchange(delay_, delay) != delay) updateSteps();
}

void TapeVoice::setModulationDepth(float depth) {
    const double swing = depth * 0.1;
    // Going back to 0 must restore the plain steps here, since reads stop calling modulateSteps
    // then. An unchanged swing leaves the run read ahead intact.
    if (std::exchange(speedSwing_, swing) != swing) updateSteps();
}

void TapeVoice::setBucketAmount(float amount) {
    bucketNoise_ = 0.25f * amount;
    // The cube keeps low amounts subtle: 0.5 gives 62.5 of the 500 cells.
    bucketFlutter_ = fullFlutterCells * amount * amount * amount;
    bucketSaturator_.setAmount(amount);
}

void TapeVoice::tuneColouring() {
    vintageCoefficient_ = static_cast<float>(std::exp(-2 * std::numbers::pi * quality_.writeCutoffHz / sampleRate_));
    tapeSaturator_.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
    tapeReadFilter_.setKind(tapeType_.kind, static_cast<float>(sampleRate_));
}

void TapeVoice::setInterpolation(Interpolation interpolation) {
    // Must come first, because the replay has to use the interpolation that the frames already
    // handed out were read with.
    takeBackReadAhead();
    heads_.setInterpolation(interpolation);
}

void TapeVoice::updateSpeed() {
    takeBackReadAhead();
    if (kind_ == VoiceKind::Tape) nextHeadSpeed_ = sampleRate_ * tapeType_.speed;
    if (kind_ == VoiceKind::Bucket) nextHeadSpeed_ = sampleRate_;
    if (kind_ == VoiceKind::Vintage) nextHeadSpeed_ = sampleRate_ * quality_.speed;
    // Keeps the steps above 0, as setSteps requires.
    nextHeadSpeed_ = std::max(nextHeadSpeed_, 1.0);
    speedChangeGain_.setTarget(0);
    changingSpeed_ = true;
}

void TapeVoice::updateSteps() {
    takeBackReadAhead();
    const auto stepFor = [this](double delay) {
        // With 48000 cells, a delay of 24000 samples gives a step of 2, while 480 would need 100
        // and gets 50.5. A delay of 0 also takes the cap, so nothing divides by it.
        return delay * fastestStep > headSpeed_ ? headSpeed_ / delay : fastestStep;
    };
    leftStep_ = stepFor(delay_.left);
    rightStep_ = stepFor(delay_.right);
    heads_.setSteps(leftStep_, rightStep_);
}

[[gnu::noinline]] void TapeVoice::advanceSpeedChange() {
    speedChangeGain_.step();
    if (speedChangeGain_.isMoving()) return;
    // A gain at rest has either faded out, so the new distance is adopted unheard, or faded back
    // in, which ends the change.
    changingSpeed_ = speedChangeGain_.target() == 0;
    if (!changingSpeed_) return;
    headSpeed_ = nextHeadSpeed_;
    // A run at the fastest step crosses 50.5 * 16 = 808 cells; more than three times that leaves
    // room to write a run late and read a run early.
    runsFit_ = headSpeed_ > 3 * fastestStep * TapeHeads::longestRun;
    updateSteps();
    speedChangeGain_.setTarget(1);
}

void TapeVoice::modulateSteps(float quadrature) {
    const float triangle = modulation_.triangle();
    const StereoFrame wave =
        kind_ == VoiceKind::Bucket
            ? StereoFrame{wow_.output(), wow_.output()}
            : StereoFrame{triangle, crossfade(triangle, modulation_.quadratureTriangle(), quadrature)};
    // Scales the unmodulated steps, so the swing never accumulates.
    heads_.setSteps(leftStep_ * (wave.left * speedSwing_ + 1), rightStep_ * (wave.right * speedSwing_ + 1));
}

StereoFrame TapeVoice::saturate(StereoFrame input) {
    if (kind_ == VoiceKind::Tape) return tapeSaturator_.process(input);
    const float rumble = (wow_.output() * 0.01f + wow_.envelope()) * bucketNoise_;
    return bucketSaturator_.process(input + StereoFrame{rumble, rumble});
}

VANTREL_HOT_PATH void TapeVoice::flush() {
    const std::span frames(queue_.data(), std::exchange(queued_, 0));
    if (kind_ != VoiceKind::Vintage) return heads_.write(frames);
    vintageShaper_.process(frames);
    heads_.write(frames, vintageLowPass_, vintageCoefficient_);
}

VANTREL_HOT_PATH void TapeVoice::writeTogether(TapeVoice& first, TapeVoice& second, StereoFrame secondInput) {
    // Queues without flushing, so there must be a free slot, and the first voice's frame must
    // already be queued.
    second.queue(secondInput);
    const std::span firstFrames(first.queue_.data(), std::exchange(first.queued_, 0));
    const std::span secondFrames(second.queue_.data(), std::exchange(second.queued_, 0));
    first.vintageShaper_.process(firstFrames);
    second.vintageShaper_.process(secondFrames);
    TapeHeads::write({first.heads_, firstFrames, first.vintageLowPass_, first.vintageCoefficient_},
                     {second.heads_, secondFrames, second.vintageLowPass_, second.vintageCoefficient_});
}

/// Leaves the heads where reading frame by frame would have. To be called before anything that changes their reading.
void TapeVoice::takeBackReadAhead() {
    // If 5 of 16 frames were handed out, the heads go back to the run's start and read 5 again. A
    // fully used run needs nothing.
    const std::size_t used = std::exchange(nextAhead_, readAhead_.size());
    if (used == readAhead_.size()) return;
    heads_.rewind();
    heads_.readAhead({readAhead_.data(), used});
}

StereoFrame TapeVoice::readFromHeads(float quadrature) {
    if (canReadAhead()) {
        heads_.readAhead(readAhead_);
        // The first frame is returned right here, so the inline read continues from the second.
        nextAhead_ = 1;
        return readAhead_.front();
    }

    if (changingSpeed_) advanceSpeedChange();
    // Flutter grows with the step, so up to a step of 4 it stays constant in time: 62.5 cells at
    // an envelope of 0.5 and a step of 2 add 125 cells, or 62.5 samples. The plain 1 matches the
    // distance canReadAhead tests.
    const double extraCells = kind_ == VoiceKind::Bucket
                                  ? bucketFlutter_ * 2 * wow_.envelope() * std::min(leftStep_, fastestFlutteringStep)
                                  : 1;
    StereoFrame output = heads_.read(headSpeed_ + extraCells);
    if (changingSpeed_) output = output * static_cast<float>(speedChangeGain_.value());

    if (speedSwing_ != 0) modulateSteps(quadrature);
    // Queued frames must be written before a move at a different pace, because one write assumes a
    // single pace for all its frames.
    if (!heads_.keepsPace() || !runsFit_) flush();
    heads_.advance();
    return kind_ == VoiceKind::Tape ? tapeReadFilter_.process(output) : output;
}

} // namespace QV::DSP
