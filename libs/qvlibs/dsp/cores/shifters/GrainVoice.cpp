/*
 * Shifts pitch with two overlapping grains that read one ring of recent input. `setPitch` sets the
 * rate for grains yet to start, and the owner starts an ended grain anew through `startAfter` or
 * `startWithin`. `write` stores a sample and moves both grains on; `read` then sums what they
 * find, weighted by their windows, and high-passes the sum. The gains that `read` leaves in the
 * grains are the weights in `delaySamples`. `reset` puts the grains in place for the current
 * pitch, so it belongs after `prepare` and `setPitch`.
 */
#include "dsp/cores/shifters/GrainVoice.h"

#include <algorithm>

namespace QV::DSP {
namespace {

constexpr float ringSeconds = 0.5f;
constexpr float highPassHz = 5;
constexpr float highPassDamping = 2;
constexpr double semitoneRatio = 1.0594631433486938;

/// Pitch shortens the grains going up, and lengthens them by this share as much going down.
constexpr float downwardScaling = 0.2f;

float clampedFade(float samples, const GrainTiming& timing) {
    return std::clamp(samples, 0.5f * timing.minGrain, 0.5f * timing.maxGrain);
}

/// How far a fade has come, up to `limit`. One of no length is complete.
float progress(int samples, float length, float limit) {
    return length > 0 ? std::min(static_cast<float>(samples) / length, limit) : limit;
}

// The fade-in covers the first half of the window and the fade-out the second. With a fade-in of
// 100, position 50 gives 0.25 at a stretch of 2; at a stretch of 1 it gives 0.5, the top, where
// the grain waits for its fade-out. Late in a fade-out the result can pass 1, which the window
// lookup holds at 1.
float windowPosition(const Grain& grain, float stretch) {
    if (grain.position <= grain.fadeIn)
        return progress(grain.position, stretch * static_cast<float>(grain.fadeIn), 0.5f);
    return progress(grain.position - grain.fadeIn, stretch * static_cast<float>(grain.fadeOut), 1) + 0.5f;
}

} // namespace

void GrainVoice::prepare(float sampleRate) {
    ring_.assign(std::max<std::size_t>(static_cast<std::size_t>(ringSeconds * sampleRate), 1), 0.0f);
    writePos_ = 0;
    highPass_.setDamping(highPassDamping);
    highPass_.setFrequency(highPassHz, 1, sampleRate);
}

void GrainVoice::reset(const GrainTiming& timing) {
    std::ranges::fill(ring_, 0.0f);
    writePos_ = 0;
    highPass_.clearState();

    const auto fade = static_cast<int>(nominalFade(timing));
    start(0, fade, fade);
    auto& [first, second] = grains_;
    first.readOffset = static_cast<float>(first.readOffset);
    second = first;
    second.position = fade;
    // An octave up with fades of 100, the first grain starts at -199 and the second, already 100
    // samples on, is at -99.
    second.readOffset += fade * readRate_;
    second.gain = 1;
}

void GrainVoice::setPitch(float semitones) {
    semitones_ = semitones;
    // The newest input itself moves on by one a sample, so only the excess counts: 1 for an octave
    // up, 0 for no shift, -0.5 for an octave down.
    readRate_ = std::pow(semitoneRatio, semitones) - 1;
}

float GrainVoice::nominalFade(const GrainTiming& timing) const {
    const float scaling = semitones_ > 0 ? timing.pitchScaling : timing.pitchScaling * downwardScaling;
    return std::ceil(clampedFade(timing.grainBase / (semitones_ * (1.0f / 12) * scaling + 1), timing));
}

void GrainVoice::write(float input) {
    ring_[writePos_] = input;
    if (++writePos_ == std::ssize(ring_)) writePos_ = 0;
    for (Grain& grain : grains_) {
        ++grain.position;
        grain.readOffset += grain.readRate;
    }
}

/// A fast reader starts so far back that it reaches the newest input at its end; a slow one starts there.
void GrainVoice::start(std::size_t index, int fadeIn, int fadeOut) {
    const double offset = readRate_ >= 0 ? -(fadeIn + fadeOut - 1) * readRate_ : 0;
    grains_[index] = {.fadeIn = fadeIn, .fadeOut = fadeOut, .readOffset = offset, .readRate = readRate_};
}

void GrainVoice::startAfter(std::size_t index, const Grain& forerunner, const GrainTiming& timing) {
    const float wanted = nominalFade(timing) * timing.randomFactor * timing.transientFactor;
    // With a forerunner's fade of 400, a wanted fade of 200 and a jitter of 0.25, this gives 250.
    const float fadeOut = std::nearbyint((static_cast<float>(forerunner.fadeOut) - wanted) * timing.jitter + wanted);
    start(index, forerunner.fadeOut, static_cast<int>(clampedFade(fadeOut, timing)));
}

void GrainVoice::startWithin(std::size_t index, const Grain& other) {
    const int rest = std::max(other.length() - other.position, 0);
    // The second half takes the odd sample, 7 becoming 3 and 4, so that both grains end on the
    // same one.
    start(index, rest / 2, rest - rest / 2);
}

void GrainVoice::shortenFade(const GrainTiming& timing) {
    auto& [first, second] = grains_;
    const bool firstFadesOut = first.fadeIn < first.position;
    if (!firstFadesOut && first.fadeOut >= second.position) return;
    Grain& leaving = firstFadesOut ? first : second;
    Grain& coming = firstFadesOut ? second : first;

    const float allowed = std::max(nominalFade(timing) * timing.transientFactor, timing.minGrain);
    if (static_cast<float>(leaving.fadeOut) <= allowed) return;

    const float fade = std::trunc(allowed);
    // Positions scale with the fades, which keeps the window positions up to rounding. A leaving
    // grain 100 samples into a fade-out of 400 has gone 0.25 of the way; cut to 100, it stands 25
    // samples in. The read offsets stay, so neither grain jumps in the ring.
    const float gone = static_cast<float>(leaving.position - leaving.fadeIn) / static_cast<float>(leaving.fadeOut);
    leaving.position = static_cast<int>(gone * fade + static_cast<float>(leaving.fadeIn));

    // At twice its fade-in the grain is over.
    const float come = coming.fadeIn > 0 ? progress(coming.position, static_cast<float>(coming.fadeIn), 2) : 1;
    coming.position = static_cast<int>(come * fade);
    leaving.fadeOut = coming.fadeIn = coming.fadeOut = static_cast<int>(fade);
}

float GrainVoice::tap(double offset) const {
    const auto length = static_cast<int>(ring_.size());
    // `writePos_` is the slot to be written next, so the newest sample lies one before it.
    double position = writePos_ - 1 + offset;
    if (position < 0) position += length;
    // A long grain at a high pitch starts further back than the ring is long.
    if (position < 0 || position >= length) position -= std::floor(position / length) * length;

    const int index = std::min(static_cast<int>(position), length - 1);
    return crossfade(ring_[index], ring_[index + 1 < length ? index + 1 : 0], static_cast<float>(position - index));
}

float GrainVoice::read(float windowShape, float fadeSpan) {
    float sum = 0;
    for (Grain& grain : grains_) {
        grain.gain = window_.at(windowPosition(grain, fadeSpan + 1), windowShape);
        sum += tap(grain.readOffset) * grain.gain;
    }
    return highPass_.tick(sum).high;
}

float GrainVoice::delaySamples() const {
    const auto& [first, second] = grains_;
    const float gain = first.gain + second.gain;
    // A grain that has just been started has a gain of 0 until it is read, so both can be 0 here.
    if (gain <= 0) return 0;
    return std::max(0.0f, -static_cast<float>(first.readOffset * first.gain + second.readOffset * second.gain) / gain);
}

} // namespace QV::DSP
