/*
 * Yields one modulation value per tick from two sines and smoothed noise, beside an envelope
 * driven by a sample counter. The constructor randomises the counter and the phase that both sines
 * share; `retune` changes rates without moving the counter, and `clear` leaves counter and phases
 * alone.
 */
#include "dsp/voices/WowFlutter.h"

#include <limits>
#include <numbers>

namespace QV::DSP {

namespace {

constexpr double wowHz = 3.5;
constexpr float wowDepth = 0.25f;
constexpr double flutterHz = 22;
constexpr float flutterDepth = 0.17f;
constexpr float driftDepth = 0.8f;
constexpr float driftCoefficient = 0.99715453f;
constexpr double segmentSeconds = 4;
constexpr int catchSamples = 800;
constexpr float envelopeCoefficient = 0.99992877f;

} // namespace

WowFlutter::WowFlutter() {
    // Draws from the incomplete last stretch of the generator's range would favour early starts.
    constexpr std::uint32_t startRange = 40000;
    // Draws from 4294960000 up share the maximum's quotient, 107374, and are repeated.
    std::uint32_t draw = random_.next();
    while (draw / startRange == std::numeric_limits<std::uint32_t>::max() / startRange)
        draw = random_.next();
    segmentCount_ = static_cast<int>(draw % startRange) + 1;

    const double phase = random_.next() * 0x1p-32 * 2 * std::numbers::pi;
    wow_.restart(phase);
    flutter_.restart(phase);
    retune(1, 44100);
}

void WowFlutter::retune(double speed, double sampleRate) {
    wow_.setFrequency(speed * wowHz, sampleRate);
    flutter_.setFrequency(speed * flutterHz, sampleRate);
    segmentLength_ = static_cast<int>(segmentSeconds * sampleRate / speed);
}

void WowFlutter::clear() {
    output_ = envelope_ = drift_ = 0;
}

void WowFlutter::tick() {
    advanceEnvelope();
    wow_.advance();
    flutter_.advance();
    // The shift leaves 23 bits, which a float holds exactly.
    const float white = (static_cast<float>(random_.next() >> 9) * 0x1p-22f - 1) * driftDepth;
    // A one-pole low-pass; drift stays within the noise's +-0.8.
    drift_ = (drift_ - white) * driftCoefficient + white;
    output_ = drift_ + flutter_.sine() * flutterDepth + wow_.sine() * wowDepth;
}

void WowFlutter::advanceEnvelope() {
    // The target is 1 for 801 ticks a round, which lifts the envelope from 0 to about 0.055.
    const float target = segmentCount_ > segmentLength_ ? 1 : 0;
    envelope_ = (envelope_ - target) * envelopeCoefficient + target;
    segmentCount_ = segmentCount_ > segmentLength_ + catchSamples ? 0 : segmentCount_ + 1;
}

} // namespace QV::DSP
