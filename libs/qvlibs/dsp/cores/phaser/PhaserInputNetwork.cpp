/*
 * Turns a feedback amount into the coefficients of the phaser's input network. An analogue model
 * gives one numerator for the input, one for the feedback and a denominator common to both, and
 * the bilinear transform makes them digital. The shared denominator is why one `a1_` and one `a2_`
 * serve all four lanes.
 */
#include "dsp/cores/phaser/PhaserInputNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace QV::DSP {
namespace {

/// s2 s^2 + s1 s + s0
struct Quadratic {
    double s2;
    double s1;
    double s0;
};

struct AnalogueResponse {
    Quadratic input;
    Quadratic feedback;
    Quadratic denominator;
};

AnalogueResponse analogueResponse(float feedback) {
    // More feedback turns a resistor down from 270 to 27 kilohms; it is all the way down at 0.7.
    const double turn = std::min(std::abs(feedback) * (1 / 0.7), 1.0);
    const double resistance = 270000 - 243000 * turn;
    // Without feedback this is zero, and so is the pole product. The lower pole then falls to zero
    // and gets the full lift.
    const double coupling = 5466.37121724624 * turn * resistance;
    const double scale = 1 / (300000 * resistance + 2e10);
    double poleSum = (300000 * coupling + 75398223.68615504 * resistance + 7539822368615.503) * scale;
    double poleProduct = 75398223.68615504 * coupling * scale;

    // The lower pole is kept at 50 Hz or above.
    constexpr double lowestPole = 2 * std::numbers::pi * 50;
    const double poleDistance = std::sqrt(poleSum * poleSum - 4 * poleProduct);
    const double lift = std::max(lowestPole - (poleSum - poleDistance) / 2, 0.0);
    if (lift > 0) {
        // Only the lower pole moves; sum and product are rebuilt around the unchanged upper one.
        const double upperPole = (poleSum + poleDistance) / 2;
        poleSum = upperPole + lowestPole;
        poleProduct = upperPole * lowestPole;
    }

    const double zero = coupling / resistance;
    // The input's zeros lie at `zero` and `lift`, so without a lift it blocks DC. The feedback's
    // constant term equals the denominator's, which gives it unity gain at DC.
    return {.input = {1, zero + lift, zero * lift},
            .feedback = {0, poleSum - lift, poleProduct},
            .denominator = {1, poleSum, poleProduct}};
}

/// The coefficients of 1, 1/z and 1/z^2, without prewarping.
std::array<double, 3> bilinear(const Quadratic& analogue, double sampleRate) {
    // All three quadratics are scaled by the same (1 + 1/z)^2, which cancels in their ratios.
    const double k = 2 * sampleRate;
    const double second = analogue.s2 * k * k;
    const double first = analogue.s1 * k;
    return {second + first + analogue.s0, 2 * (analogue.s0 - second), second - first + analogue.s0};
}

Float4 bothSides(double input, double feedback) {
    const auto inputLane = static_cast<float>(input);
    const auto feedbackLane = static_cast<float>(feedback);
    return Float4{inputLane, inputLane, feedbackLane, feedbackLane};
}

} // namespace

void PhaserInputNetwork::design(float feedback, float sampleRate) {
    const AnalogueResponse response = analogueResponse(feedback);
    const auto input = bilinear(response.input, sampleRate);
    const auto returned = bilinear(response.feedback, sampleRate);
    const auto [a0, a1, a2] = bilinear(response.denominator, sampleRate);

    // Dividing by `a0` makes the leading denominator coefficient 1, as `process` assumes.
    b0_ = bothSides(input[0] / a0, returned[0] / a0);
    b1_ = bothSides(input[1] / a0, returned[1] / a0);
    b2_ = bothSides(input[2] / a0, returned[2] / a0);
    a1_ = static_cast<float>(a1 / a0);
    a2_ = static_cast<float>(a2 / a0);
    // The input is turned down as feedback grows in either direction, to 0.825 at 0.5. The sign of
    // the feedback matters only here.
    gains_ = bothSides(1.5f - 1.35f * std::abs(feedback), -feedback);
}

} // namespace QV::DSP
