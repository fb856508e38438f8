#include "dsp/line/CleanVoice.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

constexpr double fullSwingSeconds = 0.008;
constexpr double crossfadeEpsilon = 0.001;

} // namespace

void CleanVoice::prepare(double sampleRate) {
    sampleRate_ = sampleRate;
    setModulationDepth(depth_);
}

void CleanVoice::reset() {
    writeIndex_ = 0;
    aimAtTarget();
    now_ = next_;
    crossfade_.jumpTo(1);
}

void CleanVoice::setDelay(StereoDelay delay) {
    changePending_ |= delay != target_;
    target_ = delay;
}

void CleanVoice::setModulationDepth(float depth) {
    depth_ = depth;
    swingSamples_ = depth * static_cast<float>(sampleRate_ * fullSwingSeconds);
}

void CleanVoice::setShortCrossfade(bool on) {
    crossfade_.setLengthMs(sampleRate_, on ? 10 : 500, crossfadeEpsilon);
}

StereoFrame CleanVoice::readMoving(float quadrature) {
    StereoFrame output = readModulated(now_, quadrature);
    if (crossfade_.isActive()) {
        const bool finished = crossfade_.step();
        output = crossfade(readModulated(next_, quadrature), output, static_cast<float>(crossfade_.value()));
        if (finished) {
            now_ = next_;
            crossfade_.jumpTo(1);
        }
    }
    if (changePending_ && !crossfade_.isActive()) startCrossfade();
    return output;
}

StereoFrame CleanVoice::readModulated(Distances distances, float quadrature) const {
    if (swingSamples_ == 0) return readCells(distances);

    const auto readSide = [this](const SampleRing& ring, std::int64_t distance, float wave) {
        const float offset = std::min(wave * swingSamples_ - (swingSamples_ + headroomSamples), 0.0f);
        const float whole = std::floor(offset);
        return ring.cubic(writeIndex_ - distance + static_cast<std::int64_t>(whole), offset - whole);
    };
    const float sine = modulation_.sine();
    return {readSide(ring_.left, distances.left, sine),
            readSide(ring_.right, distances.right, crossfade(sine, modulation_.cosine(), quadrature))};
}

void CleanVoice::aimAtTarget() {
    next_ = {std::llround(target_.left), std::llround(target_.right)};
    // Twice what the deepest modulation adds, which also covers the headroom and the interpolation.
    const auto margin = static_cast<std::int64_t>(4 * fullSwingSeconds * sampleRate_);
    ring_.left.silenceBehind(writeIndex_, next_.left + margin);
    ring_.right.silenceBehind(writeIndex_, next_.right + margin);
}

void CleanVoice::startCrossfade() {
    constexpr double shortestMs = 2;
    const double halfDelayMs = target_.left * 500 / sampleRate_;
    aimAtTarget();
    crossfade_.setLengthMs(sampleRate_, std::max(halfDelayMs, shortestMs), crossfadeEpsilon);
    crossfade_.setTarget(0);
    changePending_ = false;
}

} // namespace QV::DSP
