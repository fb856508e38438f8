#pragma once

namespace QV::DSP {

/// One sample of each side, or a pair of gains. Arithmetic works side by side.
struct StereoFrame {
    float left = 0;
    float right = 0;

    bool operator==(const StereoFrame&) const = default;
};

constexpr StereoFrame operator+(StereoFrame a, StereoFrame b) {
    return {a.left + b.left, a.right + b.right};
}

constexpr StereoFrame operator-(StereoFrame a, StereoFrame b) {
    return {a.left - b.left, a.right - b.right};
}

constexpr StereoFrame operator*(StereoFrame a, StereoFrame b) {
    return {a.left * b.left, a.right * b.right};
}

constexpr StereoFrame operator*(StereoFrame frame, float gain) {
    return {frame.left * gain, frame.right * gain};
}

constexpr StereoFrame operator*(float gain, StereoFrame frame) {
    return frame * gain;
}

/// `from` at amount 0, `to` at amount 1.
template <typename Sample>
constexpr Sample crossfade(Sample from, Sample to, float amount) {
    return (1 - amount) * from + amount * to;
}

} // namespace QV::DSP
