/*
 * Makes test signals and measures them. The sine, the spectrum and the Hann window share one phase
 * function that counts frames from zero. The other measures build on each other: the RMS level on
 * the energy, the largest difference on the peak, the tone's amplitude on the spectrum.
 */
#include "support/Signals.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <random>

namespace QV::TEST {
namespace {

// In radians: at 0.25 cycles per frame, frame 2 gives pi.
double phaseAt(std::size_t frame, double cyclesPerFrame) {
    return 2 * std::numbers::pi * cyclesPerFrame * static_cast<double>(frame);
}

} // namespace

Signal sine(double frequencyHz, double sampleRate, std::size_t frames, double amplitude) {
    Signal signal(frames);
    for (std::size_t frame = 0; frame < frames; ++frame)
        signal[frame] = static_cast<float>(amplitude * std::sin(phaseAt(frame, frequencyHz / sampleRate)));
    return signal;
}

Signal impulse(std::size_t frames, float height) {
    Signal signal(frames);
    // `at` throws for a signal without frames.
    signal.at(0) = height;
    return signal;
}

Signal noise(std::size_t frames, unsigned seed, float amplitude) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> distribution(-amplitude, amplitude);
    Signal signal(frames);
    std::ranges::generate(signal, [&] { return distribution(generator); });
    return signal;
}

double peakOf(std::span<const float> signal) {
    float peak = 0;
    for (const float sample : signal) {
        // `std::max` would keep the old peak, since comparing with NaN is false, so NaN has to
        // leave the loop here.
        if (std::isnan(sample)) return sample;
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

double energyOf(std::span<const float> signal) {
    // The 0.0 makes the running sum a double; a plain 0 would make it an int and drop the
    // fractions.
    return std::inner_product(signal.begin(), signal.end(), signal.begin(), 0.0);
}

double rmsOf(std::span<const float> signal) {
    return std::sqrt(energyOf(signal) / static_cast<double>(signal.size()));
}

double largestDifference(std::span<const float> first, std::span<const float> second) {
    // `transform` stops at the shorter signal, so without this a missing tail would go unnoticed.
    if (first.size() != second.size()) return std::numeric_limits<double>::infinity();
    Signal difference(first.size());
    std::ranges::transform(first, second, difference.begin(), std::minus());
    return peakOf(difference);
}

std::complex<double> spectrumAt(std::span<const float> signal, double frequencyHz, double sampleRate) {
    std::complex<double> sum;
    for (std::size_t frame = 0; frame < signal.size(); ++frame)
        sum += static_cast<double>(signal[frame]) * std::polar(1.0, -phaseAt(frame, frequencyHz / sampleRate));
    return sum;
}

double amplitudeAt(std::span<const float> signal, double frequencyHz, double sampleRate) {
    const auto frames = static_cast<double>(signal.size());
    Signal windowed(signal.size());
    // The window 1 - cos rises from 0 to 2 and averages 1: it fades the ends, where a tone cut off
    // mid-cycle would leak into other frequencies, and keeps the level.
    for (std::size_t frame = 0; frame < signal.size(); ++frame)
        windowed[frame] = static_cast<float>(signal[frame] * (1 - std::cos(phaseAt(frame, 1 / frames))));
    // A sine's amplitude is split between its positive and negative frequency, hence the 2.
    return 2 * std::abs(spectrumAt(windowed, frequencyHz, sampleRate)) / frames;
}

double frequencyOf(std::span<const float> signal, double sampleRate) {
    std::vector<double> crossings;
    for (std::size_t frame = 1; frame < signal.size(); ++frame) {
        const double before = signal[frame - 1];
        const double after = signal[frame];
        // The crossing is interpolated: from -1 at frame 4 to 3 at frame 5 it lies at 5 - 3 / 4 =
        // 4.25.
        if (before < 0 && after >= 0) crossings.push_back(static_cast<double>(frame) - after / (after - before));
    }
    if (crossings.size() < 2) return 0;

    std::vector<double> periods(crossings.size() - 1);
    std::transform(crossings.begin() + 1, crossings.end(), crossings.begin(), periods.begin(), std::minus());
    // The median shrugs off a stray crossing: periods of 48, 10 and 48 frames still give 48.
    std::ranges::sort(periods);
    return sampleRate / periods[periods.size() / 2];
}

} // namespace QV::TEST
