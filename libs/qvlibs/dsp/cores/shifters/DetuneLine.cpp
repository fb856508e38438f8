/*
 * Changes pitch by writing input into a ring one sample at a time and reading it back at another
 * speed. `process` works out how far reader and writer are from meeting, fades towards a point one
 * cross-fade length further on, and moves the reader there just before they would meet. `prepare`
 * has to size the ring before `process` runs.
 */
#include "dsp/cores/shifters/DetuneLine.h"

#include "dsp/StereoFrame.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {
namespace {

constexpr float ringSeconds = 0.05f;
constexpr float crossfadeSeconds = 0.020000001f;

/// Keeps every index within the ring at an absurdly low sample rate.
constexpr float lowestRate = 100;

} // namespace

void DetuneLine::prepare(float sampleRate) {
    sampleRate = std::max(sampleRate, lowestRate);
    crossfadeLength_ = static_cast<std::size_t>(crossfadeSeconds * sampleRate);
    const auto length = static_cast<std::size_t>(ringSeconds * sampleRate);
    // An unchanged length keeps the sound that is in the ring. After `release` the ring is empty,
    // so it is built and cleared again.
    if (length == ring_.size()) return;
    ring_.resize(length);
    reset();
}

void DetuneLine::reset() {
    std::ranges::fill(ring_, 0.0f);
    writePos_ = 0;
    readPos_ = static_cast<float>(ring_.size()) * 0.5f;
}

float DetuneLine::read(std::size_t index, float fraction) const {
    // One subtraction is enough: `process` adds at most the cross-fade length, which is shorter
    // than the ring.
    if (index >= ring_.size()) index -= ring_.size();
    return crossfade(ring_[index], ring_[index + 1 < ring_.size() ? index + 1 : 0], fraction);
}

float DetuneLine::process(float input, float speed) {
    const auto length = static_cast<float>(ring_.size());
    const auto zone = static_cast<float>(crossfadeLength_);
    const auto index = static_cast<std::size_t>(readPos_);
    const float fraction = readPos_ - static_cast<float>(index);
    float output = read(index, fraction);

    // The gap that is closing, and the step as rounded: both exact, so the reader cannot slip past the writer.
    const double lead = static_cast<double>(readPos_) - static_cast<double>(writePos_);
    double gap = speed >= 1 ? -lead : lead;
    if (gap < 0) gap += length;
    float next = readPos_ + speed;
    const double closing = std::abs(static_cast<double>(next) - readPos_ - 1);

    if (gap < zone)
        output = crossfade(read(index + crossfadeLength_, fraction), output, static_cast<float>(gap) / zone);
    // At speed 1.01 the gap closes by about 0.01 a sample, so the jump comes once the old point's
    // weight is below 0.01 / zone.
    if (gap < closing) next += zone;
    readPos_ = next < length ? next : next - length;

    ring_[writePos_] = input;
    if (++writePos_ == ring_.size()) writePos_ = 0;
    return output;
}

} // namespace QV::DSP
