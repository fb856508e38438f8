#include "dsp/voices/SineShaper.h"

#include "dsp/HotPath.h"
#include "dsp/Vectors.h"

#include <algorithm>
#include <numbers>

namespace QV::DSP {
namespace {

constexpr std::size_t framesPerVector = laneCountOf<Float8> / 2;

/// The antiderivative comes in two parts, up to the clipping point and beyond, so that neither blurs the other.
template <typename Lanes>
struct Point {
    Lanes u;
    Lanes curve;
    Lanes innerArea;
    Lanes outerArea;
};

/// sin(pi x / 2) for x from 0 to 1, to single precision.
template <typename Lanes>
Lanes quarterSine(Lanes x) {
    const Lanes x2 = x * x;
    const Lanes tail = 0.079688481f + x2 * (-0.0046722279f + x2 * 0.00015082056f);
    return x * ((1.5707963f - x2 * 0.64596336f) + x2 * x2 * tail);
}

/// Multiplied out, the four sines of the curve and the four cosines of its antiderivative are polynomials in the
/// sine and cosine of pi u / 2.
template <typename Lanes>
Point<Lanes> evaluate(Lanes input) {
    constexpr float perPi = std::numbers::inv_pi_v<float>;
    constexpr float unit = perPi * perPi / 105;

    const Lanes u = input * (1 / SineShaper::steepness);
    const Lanes magnitude = u < 0 ? -u : u;
    const Lanes inner = magnitude < 1 ? magnitude : 1;
    const Lanes sine = quarterSine(inner);
    const Lanes cosine = quarterSine(1 - inner);
    const Lanes s = sine * sine;
    const Lanes c = cosine * cosine;
    const Lanes sines = (2 * perPi + c * (4 * perPi / 3)) + c * c * (16 * perPi / 15 + c * (32 * perPi / 35));
    const Lanes cosines = (558 * unit - s * (326 * unit)) + s * s * (400 * unit / 3 - s * (24 * unit));
    const Lanes curve = inner + sine * cosine * sines;
    return {.u = u,
            .curve = u < 0 ? -curve : curve,
            .innerArea = 0.5f * inner * inner + s * cosines,
            .outerArea = magnitude - inner};
}

/// What each of four frames has gained over the one before it, which is the last of `previous`.
Float8 rise(Float8 previous, Float8 frames) {
    return frames - __builtin_shufflevector(previous, frames, 6, 7, 8, 9, 10, 11, 12, 13);
}

Float8 lastOf(StereoFrame frame) {
    return Float8{0, 0, 0, 0, 0, 0, frame.left, frame.right};
}

StereoFrame lastOf(Float8 frames) {
    return {frames[6], frames[7]};
}

} // namespace

/// With the memory in registers from one four frames to the next.
VANTREL_HOT_PATH void SineShaper::process(std::span<StereoFrame> frames) {
    Float8 u = lastOf(u_);
    Float8 innerArea = lastOf(innerArea_);
    Float8 outerArea = lastOf(outerArea_);
    const auto shapeFour = [&u, &innerArea, &outerArea](StereoFrame* four) {
        constexpr float smallestInterval = 1e-4f;
        Float8 input;
        std::memcpy(&input, four, sizeof input);

        const Point point = evaluate(input);
        const Float8 interval = rise(u, point.u);
        const Float8 area = rise(innerArea, point.innerArea) + rise(outerArea, point.outerArea);
        u = point.u;
        innerArea = point.innerArea;
        outerArea = point.outerArea;
        const Float8 output = (interval < 0 ? -interval : interval) >= smallestInterval ? area / interval : point.curve;
        std::memcpy(static_cast<void*>(four), &output, sizeof output);
    };

    for (; frames.size() >= framesPerVector; frames = frames.subspan(framesPerVector))
        shapeFour(frames.data());
    if (!frames.empty()) {
        // Repeats of the last frame leave the memory as that frame alone would.
        std::array<StereoFrame, framesPerVector> padded;
        for (std::size_t i = 0; i < padded.size(); ++i)
            padded[i] = frames[std::min(i, frames.size() - 1)];
        shapeFour(padded.data());
        std::copy_n(padded.begin(), frames.size(), frames.begin());
    }
    u_ = lastOf(u);
    innerArea_ = lastOf(innerArea);
    outerArea_ = lastOf(outerArea);
}

StereoFrame SineShaper::clip(StereoFrame input) {
    return frameOf(evaluate(lanesOf(input)).curve);
}

} // namespace QV::DSP
