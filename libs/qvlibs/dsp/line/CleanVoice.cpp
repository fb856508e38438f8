#include "dsp/line/CleanVoice.h"

#include "dsp/blocks/Interpolation.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

constexpr double fullSwingSeconds = 0.008;
constexpr double crossfadeEpsilon = 0.001;

/// How much further back than its delay a read may look, with room to spare.
int marginAt(double sampleRate) {
    return static_cast<int>(3 * fullSwingSeconds * sampleRate) + 8;
}

} // namespace

int CleanVoice::cellsFor(double sampleRate, int longestDelay) {
    return longestDelay + marginAt(sampleRate) + 1;
}

void CleanVoice::prepare(double sampleRate, int longestDelay) {
    longestDelay_ = longestDelay;
    size_ = cellsFor(sampleRate, longestDelay);
    sampleRate_ = sampleRate;
    setModulationDepth(depth_);
}

void CleanVoice::reset() {
    ring_.left.restart(size_);
    ring_.right.restart(size_);
    writeIndex_ = 0;
    lapped_ = false;
    aimAtTarget();
    now_ = next_;
    crossfade_.jumpTo(1);
    noteSteadiness();
}

void CleanVoice::setDelay(StereoDelay delay) {
    changePending_ |= delay != target_;
    target_ = delay;
    noteSteadiness();
}

void CleanVoice::setModulationDepth(float depth) {
    depth_ = depth;
    swingSamples_ = depth * static_cast<float>(sampleRate_ * fullSwingSeconds);
    noteSteadiness();
}

void CleanVoice::setShortCrossfade(bool on) {
    crossfade_.setLengthMs(sampleRate_, on ? 10 : 500, crossfadeEpsilon);
    noteSteadiness();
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
    noteSteadiness();
    return output;
}

StereoFrame CleanVoice::readModulated(Distances distances, float quadrature) const {
    if (swingSamples_ == 0) return readCells(distances);

    const auto readSide = [this](const SampleRing& ring, int distance, float wave) {
        const float offset = std::min(wave * swingSamples_ - swingSamples_, 0.0f);
        const float whole = std::floor(offset);
        const int cell = writeIndex_ - headroomSamples - distance + static_cast<int>(whole);
        return catmullRom(ring[wrap(cell - 1)], ring[wrap(cell)], ring[wrap(cell + 1)], ring[wrap(cell + 2)],
                          offset - whole);
    };
    const float sine = modulation_.sine();
    return {readSide(ring_.left, distances.left, sine),
            readSide(ring_.right, distances.right, crossfade(sine, modulation_.cosine(), quadrature))};
}

void CleanVoice::aimAtTarget() {
    const auto aim = [this](SampleRing& ring, double delay) {
        const int distance = std::min(static_cast<int>(std::lround(delay)), longestDelay_);
        if (!lapped_) ring.silenceEnd(distance + marginAt(sampleRate_) - writeIndex_);
        return distance;
    };
    next_ = {aim(ring_.left, target_.left), aim(ring_.right, target_.right)};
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
