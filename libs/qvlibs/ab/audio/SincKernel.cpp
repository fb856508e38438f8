/*
 * Tabulates a windowed sinc, one row of weights for each position an output can take between two
 * source samples. The constructor does the costly mathematics, and `weightsAt` merely picks a row.
 */
#include "ab/audio/SincKernel.h"

#include <array>
#include <cmath>
#include <numbers>
#include <numeric>

namespace QV::AB {
namespace {

constexpr std::size_t halfWidth = 8;
constexpr double kaiserBeta = 8;

double polynomial(std::span<const double> coefficients, double x) {
    // Horner's scheme, from the highest power down.
    return std::accumulate(coefficients.rbegin(), coefficients.rend(), 0.0,
                           [x](double sum, double coefficient) { return sum * x + coefficient; });
}

/// Modified Bessel function of order 0, after Abramowitz and Stegun 9.8.1 and 9.8.2.
double besselI0(double x) {
    constexpr double crossover = 3.75;
    constexpr std::array below{1.0, 3.5156229, 3.0899424, 1.2067492, 0.2659732, 0.0360768, 0.0045813};
    constexpr std::array above{0.39894228,  0.01328592, 0.00225319,  -0.00157565, 0.00916281,
                               -0.02057706, 0.02635537, -0.01647633, 0.00392377};
    const double t = x / crossover;
    if (x < crossover) return polynomial(below, t * t);
    return polynomial(above, 1 / t) * std::exp(x) / std::sqrt(x);
}

double windowedSinc(double x) {
    // Exact at whole samples, so that they pass unchanged.
    if (x == std::round(x)) return x == 0 ? 1 : 0;
    // The distances passed in stay within -8 to below 8, which keeps the root real.
    const double edge = x / halfWidth;
    const double window = besselI0(kaiserBeta * std::sqrt(1 - edge * edge)) / besselI0(kaiserBeta);
    return std::sin(std::numbers::pi * x) / (std::numbers::pi * x) * window;
}

} // namespace

SincKernel::SincKernel(std::size_t upFactor, std::size_t downFactor)
    : length_(2 * halfWidth * downFactor), phaseCount_(static_cast<float>(upFactor)) {
    const auto stretch = static_cast<double>(downFactor);
    table_.reserve(upFactor * length_);
    for (std::size_t phase = 0; phase < upFactor; ++phase) {
        const double fraction = static_cast<double>(phase) / static_cast<double>(upFactor);
        for (std::size_t age = length_; age-- > 0;) {
            // Distances count samples of the lower rate. Going up by two, the newest sample of
            // phase 1 lies at 0.5 - 8 = -7.5; going down by two, the 32 taps are half a sample
            // apart.
            const double distance = (static_cast<double>(age) + fraction) / stretch - halfWidth;
            table_.push_back(static_cast<float>(windowedSinc(distance) / stretch));
        }
    }
}

std::span<const float> SincKernel::weightsAt(float fraction) {
    // Rounds to the nearest phase, as a fraction such as 1/3 is inexact in floating point: with
    // three phases, about 1.0 + 0.5 truncates to 1.
    const auto phase = static_cast<std::size_t>(static_cast<int>(fraction * phaseCount_ + 0.5f));
    return std::span(table_).subspan(phase * length_, length_);
}

} // namespace QV::AB
