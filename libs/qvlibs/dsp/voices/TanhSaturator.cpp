#include "dsp/voices/TanhSaturator.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

/// To single precision: Lambert's continued fraction for half the argument, then the doubling formula.
Float4 tanhOf(Float4 x) {
    constexpr float saturated = 9;
    x = x < saturated ? x : saturated;
    const Float4 half = 0.5f * (x > -saturated ? x : -saturated);
    const Float4 square = half * half;
    const Float4 numerator = half * (135135 + square * (17325 + square * (378 + square)));
    const Float4 denominator = 135135 + square * (62370 + square * (3150 + square * 28));
    return 2 * numerator * denominator / (numerator * numerator + denominator * denominator);
}

} // namespace

void TanhSaturator::tune(float sampleRate) {
    constexpr float harmonicBandHz = 2205;
    constexpr float offsetBlockerHz = 5;
    lowPass_.setDamping(2);
    lowPass_.setFrequency(harmonicBandHz, 1, sampleRate);
    highPass_.setDamping(2);
    highPass_.setFrequency(offsetBlockerHz, 1, sampleRate);
}

void TanhSaturator::setShape(const std::array<float, 5>& levelsDb) {
    std::array<float, 5> levels{};
    std::ranges::transform(levelsDb, levels.begin(), [](float db) { return std::pow(10.0f, db / 20); });
    const auto [a1, a2, a3, a4, a5] = levels;

    // The Chebyshev sum a1 T1 + a2 T2 - a3 T3 - a4 T4 + a5 T5, by powers and relative to its linear term.
    const float linear = a1 + 3 * a3 + 5 * a5;
    harmonics_ = {(2 * a2 + 8 * a4) / linear, (-4 * a3 - 20 * a5) / linear, -8 * a4 / linear, 16 * a5 / linear};
}

void TanhSaturator::setHarmonicGains(float drive, float weight) {
    harmonicDrive_ = drive;
    harmonicWeight_ = weight;
}

void TanhSaturator::setAmount(float amount) {
    drive_ = std::pow(10.0f, amount);
    makeUp_ = 1 / std::sqrt(drive_);
}

void TanhSaturator::clear() {
    lowPass_.clearState();
    highPass_.clearState();
}

StereoFrame TanhSaturator::process(StereoFrame input) {
    // The upper lanes carry the harmonics' path.
    const Float4 driven = drive_ * lanesOf(input);
    const Float4 clipped = tanhOf(pick<0, 1, 4, 5>(driven, harmonicDrive_ * driven));
    const Float4 band = lowPass_.tick(pick<2, 3, 2, 3>(clipped)).low;
    const auto [c2, c3, c4, c5] = harmonics_;
    const Float4 harmonics = highPass_.tick(band * band * (c2 + band * (c3 + band * (c4 + band * c5)))).high;
    return frameOf(makeUp_ * (clipped + harmonicWeight_ * harmonics));
}

} // namespace QV::DSP
