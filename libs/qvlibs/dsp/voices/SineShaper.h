#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QV::DSP {

/// A smooth clipper with unity gain for small signals that reaches 1 at an input of 3.657. Its curve is a line plus
/// four sines, weighted so that the slope is `steepness` * cos^8(pi u / 2). Each output is the curve's mean between
/// two inputs, taken from its antiderivative, which holds aliasing down without oversampling.
class SineShaper {
public:
    static constexpr double steepness = 128.0 / 35.0;

    float process(float input) {
        const double u = input * inputScale;
        const double previous = previous_;
        previous_ = u;
        if (std::abs(u - previous) < smallestInterval) {
            areaKnown_ = false;
            return static_cast<float>(curve(u));
        }
        const double previousArea = areaKnown_ ? area_ : antiderivative(previous);
        area_ = antiderivative(u);
        areaKnown_ = true;
        return static_cast<float>((area_ - previousArea) / (u - previous));
    }

    /// The clipper without memory, and so without anti-aliasing.
    static float clip(float input) { return static_cast<float>(curve(input * inputScale)); }

private:
    static constexpr double pi = std::numbers::pi;
    static constexpr double inputScale = 1 / steepness;
    static constexpr double smallestInterval = 1e-4;

    /// sin(pi u / 2) for |u| <= 1, to 1e-9.
    static double quarterSine(double u) {
        const double x = u * (pi / 2);
        const double x2 = x * x;
        const double x4 = x2 * x2;
        const double low = 1 - x2 * (1.0 / 6) + x4 * (1.0 / 120 - x2 * (1.0 / 5040));
        const double high = 1.0 / 362880 - x2 * (1.0 / 39916800) + x4 * (1.0 / 6227020800);
        return x * (low + x4 * x4 * high);
    }

    /// The four sines, multiplied out in the sine and cosine of half the lowest one's angle.
    static double curve(double u) {
        if (std::abs(u) >= 1) return std::copysign(1.0, u);
        const double cosine = quarterSine(1 - std::abs(u));
        const double c2 = cosine * cosine;
        const double series = 2 / pi + c2 * (4 / (3 * pi) + c2 * (16 / (15 * pi) + c2 * (32 / (35 * pi))));
        return u + quarterSine(u) * cosine * series;
    }

    /// In powers of sin^2(pi u / 2), which keeps its precision for quiet signals.
    static double antiderivative(double u) {
        constexpr double unit = 1 / (105 * pi * pi);
        const double inner = std::min(std::abs(u), 1.0);
        const double sine = quarterSine(inner);
        const double w = sine * sine;
        const double cosines = w * (558 * unit - w * (326 * unit) + w * w * (400.0 / 3 * unit - w * (24 * unit)));
        return inner * inner * 0.5 + cosines + (std::abs(u) - inner);
    }

    double previous_ = 0;
    double area_ = 0;
    bool areaKnown_ = true;
};

} // namespace QV::DSP
