#include "dsp/voices/TanhSaturator.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

/// As exact as the library's single-precision tanh, and several times faster.
float fastTanh(float x) {
    return static_cast<float>(1 - 2 / (std::exp(2 * std::clamp<double>(x, -20, 20)) + 1));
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

float TanhSaturator::process(float input) {
    const float driven = drive_ * input;
    const float clipped = fastTanh(driven);
    const float band = lowPass_.tick(harmonicDrive_ == 1 ? clipped : fastTanh(harmonicDrive_ * driven)).low;
    const auto [c2, c3, c4, c5] = harmonics_;
    const float harmonics = highPass_.tick(band * band * (c2 + band * (c3 + band * (c4 + band * c5)))).high;
    return makeUp_ * (clipped + harmonicWeight_ * harmonics);
}

} // namespace QV::DSP
