#pragma once

#include <bit>

namespace QV::DSP {

/// One sample of each side, or a pair of gains. Arithmetic works side by side.
struct StereoFrame {
    float left = 0;
    float right = 0;

    bool operator==(const StereoFrame&) const = default;
};

namespace DETAIL {

/// Both sides in one instruction; compilers seldom find that by themselves.
using Sides = float __attribute__((vector_size(8)));

inline Sides sidesOf(StereoFrame frame) {
    return std::bit_cast<Sides>(frame);
}

} // namespace DETAIL

inline StereoFrame operator+(StereoFrame a, StereoFrame b) {
    return std::bit_cast<StereoFrame>(DETAIL::sidesOf(a) + DETAIL::sidesOf(b));
}

inline StereoFrame operator-(StereoFrame a, StereoFrame b) {
    return std::bit_cast<StereoFrame>(DETAIL::sidesOf(a) - DETAIL::sidesOf(b));
}

inline StereoFrame operator*(StereoFrame a, StereoFrame b) {
    return std::bit_cast<StereoFrame>(DETAIL::sidesOf(a) * DETAIL::sidesOf(b));
}

inline StereoFrame operator*(StereoFrame frame, float gain) {
    return std::bit_cast<StereoFrame>(DETAIL::sidesOf(frame) * gain);
}

inline StereoFrame operator*(float gain, StereoFrame frame) {
    return frame * gain;
}

/// Applies a function to the left sides of the frames, and to their right sides.
template <typename Function, typename... Frames>
StereoFrame eachSide(Function function, Frames... frames) {
    return {function(frames.left...), function(frames.right...)};
}

/// `from` at amount 0, `to` at amount 1.
template <typename Sample>
constexpr Sample crossfade(Sample from, Sample to, float amount) {
    return (1 - amount) * from + amount * to;
}

/// Mono at 0, unchanged at 0.5, twice the side signal at 1.
inline StereoFrame widen(StereoFrame frame, float width) {
    const float mid = (frame.left + frame.right) * 0.5f;
    const float side = (frame.left - frame.right) * width;
    return {mid + side, mid - side};
}

} // namespace QV::DSP
