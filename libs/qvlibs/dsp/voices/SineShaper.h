#pragma once

#include "dsp/cores/Vectors.h"

#include <numbers>

namespace QV::DSP {

/// A smooth stereo clipper with unity gain for small signals that reaches 1 at an input of 3.657. Its curve is a line
/// plus four sines, weighted so that the slope is `steepness` * cos^8(pi u / 2). Each output is the curve's mean
/// between two inputs, taken from its antiderivative, which holds aliasing down without oversampling.
///
/// Samples travel in the first two lanes of a vector.
class SineShaper {
public:
    static constexpr float steepness = 128.0f / 35.0f;

    Float4 process(Float4 input) {
        constexpr float smallestInterval = 1e-4f;
        const Point point = evaluate(input);
        const Float4 interval = point.u - previous_.u;
        const Int4 apart = magnitudeOf(interval) >= smallestInterval;
        const Float4 area = (point.innerArea - previous_.innerArea) + (point.outerArea - previous_.outerArea);
        previous_.u = point.u;
        previous_.innerArea = point.innerArea;
        previous_.outerArea = point.outerArea;
        return apart ? area / interval : point.curve;
    }

    StereoFrame process(StereoFrame input) { return frameOf(process(lanesOf(input))); }

    /// The clipper without memory, and so without anti-aliasing.
    static StereoFrame clip(StereoFrame input) { return frameOf(evaluate(lanesOf(input)).curve); }

private:
    /// The antiderivative comes in two parts, up to the clipping point and beyond, so that neither blurs the other.
    struct Point {
        Float4 u;
        Float4 curve;
        Float4 innerArea;
        Float4 outerArea;
    };

    /// sin(pi x / 2) for x from 0 to 1, to single precision.
    static Float4 quarterSine(Float4 x) {
        const Float4 x2 = x * x;
        return x *
               (1.5707963f + x2 * (-0.64596336f + x2 * (0.079688481f + x2 * (-0.0046722279f + x2 * 0.00015082056f))));
    }

    /// Multiplied out, the four cosines of the antiderivative are a polynomial in sin^2(pi u / 2), and the four sines
    /// of the curve one in cos^2(pi u / 2). The lower lanes work out the first and the upper lanes the second.
    static Point evaluate(Float4 input) {
        constexpr float perPi = std::numbers::inv_pi_v<float>;
        constexpr float unit = perPi * perPi / 105;
        constexpr auto coefficient = [](float area, float curve) {
            return Float4{area * unit, area * unit, curve * perPi, curve * perPi};
        };

        const Float4 u = input * (1 / steepness);
        const Float4 magnitude = magnitudeOf(u);
        const Float4 inner = magnitude < 1 ? magnitude : 1;
        const Float4 sines = quarterSine(pick<0, 1, 4, 5>(inner, 1 - inner));
        const Float4 w = sines * sines;
        const Float4 series =
            sines * ((coefficient(558, 2) + w * coefficient(-326, 4.0f / 3)) +
                     w * w * (coefficient(400.0f / 3, 16.0f / 15) + w * coefficient(-24, 32.0f / 35)));
        return {.u = u,
                .curve = withSignOf(u, inner + sines * pick<2, 3, 2, 3>(series)),
                .innerArea = 0.5f * inner * inner + sines * series,
                .outerArea = magnitude - inner};
    }

    static Float4 withSignOf(Float4 sign, Float4 magnitude) { return sign < 0 ? -magnitude : magnitude; }

    Point previous_{};
};

} // namespace QV::DSP
