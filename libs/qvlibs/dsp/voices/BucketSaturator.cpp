/*
 * Drives a stereo signal, roughens it with low-passed noise, and sends it through a saturating
 * low-pass, a sine shaper and a band-pass. The envelope of the driven signal sets the low-pass
 * cutoff for each frame. The setters and `prepare` all end in `applySettings`, which derives the
 * noise levels and the damping; `prepare` has to run before `process` for the coefficients to be
 * set.
 */
#include "dsp/voices/BucketSaturator.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace QV::DSP {

void BucketSaturator::prepare(float sampleRate) {
    constexpr float noiseCornerHz = 500;
    constexpr float attackSeconds = 0.01f;
    constexpr float releaseSeconds = 0.04f;
    constexpr float bandCentreHz = 450;

    noiseCoefficient_ = std::exp(-2 * std::numbers::pi_v<float> * noiseCornerHz / sampleRate);
    attack_ = 1 - 1 / (attackSeconds * sampleRate);
    release_ = 1 - 1 / (releaseSeconds * sampleRate);
    bandPass_.setFrequency(bandCentreHz, 1, sampleRate);
    applySettings();
}

void BucketSaturator::setAmount(float amount) {
    amount_ = amount;
    applySettings();
}

void BucketSaturator::setDrive(float drive) {
    // From 1 at no drive to 6 at full drive; never below 1, so `process` can divide by it.
    inputGain_ = 5 * drive * drive + 1;
    applySettings();
}

void BucketSaturator::setHiss(bool on) {
    hiss_ = on;
    applySettings();
}

void BucketSaturator::setWideBand(bool on) {
    wideBand_ = on;
    applySettings();
}

void BucketSaturator::applySettings() {
    const float squared = amount_ * amount_;
    // Both settings meet at 3 octaves for an amount of 1; at 0 they start from 11 and 8.
    bandPass_.setDampingFromOctaves(wideBand_ ? 11 - 8 * amount_ : 8 - 5 * amount_);
    gainNoise_ = 0.06f * squared + 0.02f;
    // Grows with the input gain because `process` divides that gain out again at the end.
    addedNoise_ = hiss_ ? 0.004f * inputGain_ * squared + 2e-5f : 0;
}

StereoFrame BucketSaturator::process(StereoFrame input) {
    const StereoFrame driven = input * inputGain_;
    const StereoFrame white = noise_.next();
    noiseState_ = (noiseState_ - white) * noiseCoefficient_ + white;
    const StereoFrame noisy = driven + noiseState_ * gainNoise_ * driven + noiseState_ * addedNoise_;
    // The cutoff follows the signal before the noise is added, so the noise does not move it.
    const StereoFrame filtered = saturatingLowPass(noisy, cutoffGainFor(driven));
    // The 0.5 and the 2 cancel out, so beyond the shaper only the drive is undone.
    const StereoFrame smoothed = smoother_.process(filtered * 0.5f) * (2 / inputGain_);
    return bandPass_.damping() * bandPass_.tick(smoothed).band;
}

/// 1.1 in silence, falling towards 0.1 as the clipper compresses the envelope.
StereoFrame BucketSaturator::cutoffGainFor(StereoFrame signal) {
    const auto follow = [this](float envelope, float sample) {
        const float magnitude = std::abs(sample);
        return magnitude + (envelope - magnitude) * (envelope < magnitude ? attack_ : release_);
    };
    envelope_ = eachSide(follow, envelope_, signal);
    // The small offset keeps the division below from being 0 / 0 in silence.
    const StereoFrame level = 4 * envelope_ + StereoFrame{1e-6f, 1e-6f};
    return eachSide(std::divides(), SineShaper::clip(level), level) + StereoFrame{0.1f, 0.1f};
}

/// A trapezoidal one-pole, solved without delay, whose input and integrator both clip.
StereoFrame BucketSaturator::saturatingLowPass(StereoFrame signal, StereoFrame cutoffGain) {
    // Solves y = s + g * (clip(x) - y) for y. With g = 1.1, s = 0 and clip(x) = 0.5, that is 0.55
    // / 2.1, or about 0.26.
    const StereoFrame output =
        eachSide(std::divides(), SineShaper::clip(signal) * cutoffGain + integrator_, cutoffGain + StereoFrame{1, 1});
    integrator_ = integrator_ + SineShaper::clip(signal - output) * (2 * cutoffGain);
    return output;
}

} // namespace QV::DSP
