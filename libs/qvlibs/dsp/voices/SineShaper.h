#pragma once

#include "dsp/Vectors.h"

#include <numbers>
#include <span>

namespace QV::DSP {

/// A smooth stereo clipper with unity gain for small signals that reaches 1 at an input of 3.657. Its curve is a line
/// plus four sines, weighted so that the slope is `steepness` * cos^8(pi u / 2). Each output is the curve's mean
/// between two inputs, taken from its antiderivative, which holds aliasing down without oversampling.
class SineShaper {
public:
    static constexpr float steepness = 128.0f / 35.0f;

    StereoFrame process(StereoFrame frame) { return frameOf(processTwo(frame, frame)); }

    /// In place, and twice as fast as frame by frame.
    void process(std::span<StereoFrame> frames) {
        for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
            const Float4 shaped = processTwo(frames[i], frames[i + 1]);
            frames[i] = frameOf(shaped);
            frames[i + 1] = frameOf(pick<2, 3, 2, 3>(shaped));
        }
        if (frames.size() % 2 != 0) frames.back() = process(frames.back());
    }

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

    Float4 processTwo(StereoFrame first, StereoFrame second) {
        constexpr float smallestInterval = 1e-4f;
        const auto rise = [](Float4 before, Float4 now) { return now - pick<2, 3, 4, 5>(before, now); };

        const Point point = evaluate(pick<0, 1, 4, 5>(lanesOf(first), lanesOf(second)));
        const Float4 interval = rise(previous_.u, point.u);
        const Float4 area = rise(previous_.innerArea, point.innerArea) + rise(previous_.outerArea, point.outerArea);
        previous_ = point;
        return magnitudeOf(interval) >= smallestInterval ? area / interval : point.curve;
    }

    /// sin(pi x / 2) for x from 0 to 1, to single precision.
    static Float4 quarterSine(Float4 x) {
        const Float4 x2 = x * x;
        const Float4 tail = 0.079688481f + x2 * (-0.0046722279f + x2 * 0.00015082056f);
        return x * ((1.5707963f - x2 * 0.64596336f) + x2 * x2 * tail);
    }

    /// Multiplied out, the four sines of the curve and the four cosines of its antiderivative are polynomials in the
    /// sine and cosine of pi u / 2.
    static Point evaluate(Float4 input) {
        constexpr float perPi = std::numbers::inv_pi_v<float>;
        constexpr float unit = perPi * perPi / 105;

        const Float4 u = input * (1 / steepness);
        const Float4 magnitude = magnitudeOf(u);
        const Float4 inner = magnitude < 1 ? magnitude : 1;
        const Float4 sine = quarterSine(inner);
        const Float4 cosine = quarterSine(1 - inner);
        const Float4 s = sine * sine;
        const Float4 c = cosine * cosine;
        const Float4 sines = (2 * perPi + c * (4 * perPi / 3)) + c * c * (16 * perPi / 15 + c * (32 * perPi / 35));
        const Float4 cosines = (558 * unit - s * (326 * unit)) + s * s * (400 * unit / 3 - s * (24 * unit));
        const Float4 curve = inner + sine * cosine * sines;
        return {.u = u,
                .curve = u < 0 ? -curve : curve,
                .innerArea = 0.5f * inner * inner + s * cosines,
                .outerArea = magnitude - inner};
    }

    Point previous_{};
};

} // namespace QV::DSP
