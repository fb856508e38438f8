#include "dsp/cores/phaser/PhaserStages.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <span>

namespace QV::DSP {
namespace {

/// Where a first-order all-pass takes the value `root`.
std::complex<double> poleFor(std::complex<double> root) {
    return (root - 1.0) / (root + 1.0);
}

/// The order in which the roots get their stages. Neighbouring roots resonate together, so a long chain that took them
/// in turn would boost the signal by some 100 dB half-way and blow up under the sweep. The golden ratio spreads them.
/// The order colours the sweep, so short chains, which presets rely on, keep theirs.
std::array<int, PhaserStages::maxStages> rootOrder(int count) {
    constexpr int longestInTurn = 5;
    std::array<int, PhaserStages::maxStages> order{};
    std::iota(order.begin(), order.end(), 0);
    if (count > longestInTurn)
        std::ranges::sort(std::span(order).first(count), {},
                          [](int root) { return std::fmod(root * std::numbers::phi, 1); });
    return order;
}

} // namespace

void PhaserStages::design(int count, float feedback) {
    count_ = count;
    if (count == 0) return;

    // The loop rings where the chain's response, to the power of 2 count, equals the feedback.
    const double radius = std::pow(std::abs(feedback), 0.5f / static_cast<float>(count));
    const double scale = std::pow(1 - feedback, 1 / static_cast<float>(count));
    const double firstAngle = feedback < 0 ? std::numbers::pi / 2 : 0;
    const auto order = rootOrder(count);
    for (int place = 0; place < count; ++place) {
        const int index = order[place];
        const std::complex<double> root = std::polar(radius, (index * std::numbers::pi + firstAngle) / count);
        const bool isReal = index == 0 && feedback >= 0;
        const std::complex<double> first = poleFor(root);
        const std::complex<double> second = poleFor(isReal ? -root : std::conj(root));

        Stage& stage = stages_[place];
        stage.a0 = Double2{} + scale;
        stage.a1 = Double2{} + (first + second).real() * scale;
        stage.a2 = Double2{} + (first * second).real() * scale;
    }
}

void PhaserStages::reset() {
    for (Stage& stage : stages_)
        stage.s1 = stage.s2 = Double2{};
}

} // namespace QV::DSP
