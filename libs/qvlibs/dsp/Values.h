#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace QV::DSP {

/// A parameter value as a core may use it: within 0..1, or nothing when it is NaN or infinite.
inline std::optional<float> normalized(float value) {
    if (!std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.0f, 1.0f);
}

/// Which of `count` equal steps a normalised value falls into; 1 belongs to the last.
inline int stepOf(float normalizedValue, int count) {
    return std::min(static_cast<int>(normalizedValue * static_cast<float>(count)), count - 1);
}

/// One NaN or infinite sample would stay in every recursive state for good.
inline float finiteOrZero(float sample) {
    return std::isfinite(sample) ? sample : 0.0f;
}

inline bool isUsableTempo(double bpm) {
    return std::isfinite(bpm) && bpm > 0;
}

/// Whether two numbers are alike bit for bit, which `==` does not tell for 0 and -0.
template <std::floating_point Number>
bool sameBits(Number a, Number b) {
    using Bits = std::conditional_t<sizeof(Number) == sizeof(std::uint64_t), std::uint64_t, std::uint32_t>;
    return std::bit_cast<Bits>(a) == std::bit_cast<Bits>(b);
}

} // namespace QV::DSP
