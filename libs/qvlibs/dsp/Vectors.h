#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/StateVariableFilter.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

namespace QV::DSP {

// Arithmetic on these works lane by lane, in one instruction and with the rounding of the scalar form.
using Float4 = float __attribute__((vector_size(16)));
using Float8 = float __attribute__((vector_size(32)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Int8 = std::int32_t __attribute__((vector_size(32)));
using Double2 = double __attribute__((vector_size(16)));

using StateVariableFilter4 = BasicStateVariableFilter<Float4, Float4>;

template <typename Lanes>
inline constexpr int laneCountOf = sizeof(Lanes) / sizeof(float);

/// Consecutive samples from any address.
template <typename Lanes>
Lanes load(const float* samples) {
    Lanes lanes;
    std::memcpy(&lanes, samples, sizeof lanes);
    return lanes;
}

template <typename Lanes>
void store(float* samples, Lanes lanes) {
    std::memcpy(samples, &lanes, sizeof lanes);
}

/// The chosen lanes of one vector.
template <int... Lanes>
Float4 pick(Float4 lanes) {
    return __builtin_shufflevector(lanes, lanes, Lanes...);
}

/// The chosen lanes of two vectors; those of the second are 4 to 7.
template <int... Lanes>
Float4 pick(Float4 first, Float4 second) {
    return __builtin_shufflevector(first, second, Lanes...);
}

/// Left, left, right, right.
inline Float4 doubled(StereoFrame frame) {
    return Float4{frame.left, frame.left, frame.right, frame.right};
}

/// Left and right in the first two lanes.
inline Float4 lanesOf(StereoFrame frame) {
    return Float4{frame.left, frame.right, 0, 0};
}

inline StereoFrame frameOf(Float4 lanes) {
    return {lanes[0], lanes[1]};
}

/// The whole numbers with as many lanes.
template <typename Lanes>
using IntLanes = std::conditional_t<std::is_same_v<Lanes, Float8>, Int8, Int4>;

template <typename Lanes>
Lanes magnitudeOf(Lanes lanes) {
    return std::bit_cast<Lanes>(std::bit_cast<IntLanes<Lanes>>(lanes) & 0x7FFFFFFF);
}

inline constexpr int floatMantissaBits = 23;

/// Two to the power of each lane (within -120..120), to single precision.
template <typename Lanes>
Lanes powerOfTwo(Lanes exponents) {
    using Ints = IntLanes<Lanes>;
    // Adding this rounds to a whole number and leaves it in the low bits.
    constexpr float rounder = 3 << (floatMantissaBits - 1);
    const Lanes rounded = exponents + rounder;
    const Lanes x = (exponents - (rounded - rounder)) * std::numbers::ln2_v<float>;
    const Lanes x2 = x * x;
    const Lanes tail = (1.0f / 24 + x * (1.0f / 120)) + x2 * (1.0f / 720);
    const Lanes series = (1 + x) + x2 * ((0.5f + x * (1.0f / 6)) + x2 * tail);
    return std::bit_cast<Lanes>(std::bit_cast<Ints>(series) + (std::bit_cast<Ints>(rounded) << floatMantissaBits));
}

/// The natural logarithm of each lane, to single precision. Zero counts as 2^-127.
template <typename Lanes>
Lanes logarithmOf(Lanes magnitudes) {
    using Ints = IntLanes<Lanes>;
    const auto bits = std::bit_cast<Ints>(magnitudes);
    const Ints octaves = (bits - std::bit_cast<std::int32_t>(std::numbers::sqrt2_v<float> / 2)) >> floatMantissaBits;
    const auto nearOne = std::bit_cast<Lanes>(bits - (octaves << floatMantissaBits));

    // ln x = 2 artanh((x - 1) / (x + 1))
    const Lanes t = (nearOne - 1) / (nearOne + 1);
    const Lanes t2 = t * t;
    const Lanes series = t * ((2 + t2 * (2.0f / 3)) + (t2 * t2) * (2.0f / 5 + t2 * (2.0f / 7)));
    return series + std::numbers::ln2_v<float> * __builtin_convertvector(octaves, Lanes);
}

} // namespace QV::DSP
