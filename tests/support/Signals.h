#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace QV::TEST {

using Signal = std::vector<float>;

Signal sine(double frequencyHz, double sampleRate, std::size_t frames, double amplitude = 1);
Signal impulse(std::size_t frames, float height = 1);

/// Uniform in -amplitude..amplitude; the same for the same seed.
Signal noise(std::size_t frames, unsigned seed, float amplitude = 1);

/// The largest magnitude; NaN if any sample is.
double peakOf(std::span<const float> signal);
double energyOf(std::span<const float> signal);
double rmsOf(std::span<const float> signal);

/// The largest difference between two signals; infinite if their lengths differ, NaN if any sample is.
double largestDifference(std::span<const float> first, std::span<const float> second);

/// The Fourier transform at one frequency: of an impulse response, its gain and phase there.
std::complex<double> spectrumAt(std::span<const float> signal, double frequencyHz, double sampleRate);

/// The amplitude of a steady tone within the signal, measured through a Hann window.
double amplitudeAt(std::span<const float> signal, double frequencyHz, double sampleRate);

/// The frequency of a roughly sinusoidal signal, from the median distance between its rising zero crossings.
double frequencyOf(std::span<const float> signal, double sampleRate);

} // namespace QV::TEST
