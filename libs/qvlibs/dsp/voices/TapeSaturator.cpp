/*
 * Sends each frame through a feedback compressor, added noise, a clipper, a squared term that
 * makes the two half-waves differ, and two low-passes in series. `setKind` copies one row of the
 * table into the members that `process` reads.
 */
#include "dsp/voices/TapeSaturator.h"

#include <array>

namespace QV::DSP {

namespace {

struct LowPass {
    float hz;
    float resonance;
};

struct Machine {
    LowPass first;
    LowPass second;
    float drive;
    float outputGain;
    float asymmetry;
    float noiseLevel;
};

// One row for each `TapeKind`, in the order of its enumerators.
constexpr std::array<Machine, 4> machines{{
    {{9000, 0.75f}, {8500, 0.35f}, 0.5f, 2.0f, 0.04f, 0.005f},
    {{4000, 0.75f}, {3500, 0.4f}, 0.5f, 2.0f, 0.08f, 0.015f},
    {{2700, 0.85f}, {2500, 0.35f}, 0.5f, 2.0f, 0.15f, 0.035f},
    {{8000, 0.75f}, {7000, 0.35f}, 0.6f, 1.6f, 0.2f, 0.01f},
}};

void tune(StereoStateVariableFilter& filter, LowPass lowPass, float sampleRate) {
    filter.setDampingFromResonance(lowPass.resonance);
    filter.setFrequency(lowPass.hz, 1, sampleRate);
}

/// The mean of the square between two samples, which aliases less; only a rising signal is averaged.
float meanSquare(float sample, float previous) {
    constexpr float smallestRise = 1e-4f;
    // Level and falling signals get the plain square. A rise from 0 to 0.6 gives 0.36 / 3 = 0.12
    // instead of 0.36.
    if (sample - previous <= smallestRise) return sample * sample;
    return (sample * sample + sample * previous + previous * previous) / 3;
}

} // namespace

void TapeSaturator::setKind(TapeKind kind, float sampleRate) {
    constexpr float detectorHz = 37.5f;
    const Machine& machine = machines[static_cast<std::size_t>(kind)];
    level_.tune(detectorHz, sampleRate);
    tune(firstLowPass_, machine.first, sampleRate);
    tune(secondLowPass_, machine.second, sampleRate);
    drive_ = machine.drive;
    outputGain_ = machine.outputGain;
    asymmetry_ = machine.asymmetry;
    noiseLevel_ = machine.noiseLevel;
}

StereoFrame TapeSaturator::process(StereoFrame input) {
    // The gain stems from earlier frames, as the detector is fed the compressed frame and not the
    // input.
    const StereoFrame compressed = input * level_.inverseGain();
    level_.follow(compressed);
    // Noise joins after the detector, which therefore never hears it, but before the clipper,
    // which shapes it with the signal.
    const StereoFrame saturated = shaper_.process((noise_.next() * noiseLevel_ + compressed) * drive_) * outputGain_;
    const StereoFrame lopsided = saturated - asymmetry_ * eachSide(meanSquare, saturated, previousOutput_);
    previousOutput_ = saturated;
    return secondLowPass_.tick(firstLowPass_.tick(lopsided).low).low;
}

} // namespace QV::DSP
