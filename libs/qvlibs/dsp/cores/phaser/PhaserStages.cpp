#include "dsp/cores/phaser/PhaserStages.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace QV::DSP {
namespace {

/// Where a first-order all-pass takes the value `root`.
std::complex<double> poleFor(std::complex<double> root) {
    return (root - 1.0) / (root + 1.0);
}

} // namespace

void PhaserStages::design(int count, float feedback) {
    count_ = count;
    if (count == 0) return;

    // The loop rings where the chain's response, to the power of 2 count, equals the feedback.
    const double radius = std::pow(std::abs(feedback), 0.5f / static_cast<float>(count));
    const double scale = std::pow(1 - feedback, 1 / static_cast<float>(count));
    const double firstAngle = feedback < 0 ? std::numbers::pi / 2 : 0;
    for (int index = 0; index < count; ++index) {
        const std::complex<double> root = std::polar(radius, (index * std::numbers::pi + firstAngle) / count);
        const bool isReal = index == 0 && feedback >= 0;
        const std::complex<double> first = poleFor(root);
        const std::complex<double> second = poleFor(isReal ? -root : std::conj(root));

        Stage& stage = stages_[index];
        stage.a0 = scale;
        stage.a1 = (first + second).real() * scale;
        stage.a2 = (first * second).real() * scale;
    }
}

void PhaserStages::reset() {
    for (Stage& stage : stages_)
        stage.s1 = stage.s2 = Double2{};
}

} // namespace QV::DSP
