#pragma once

#include "dsp/StereoFrame.h"

#include <cstdint>
#include <cstring>

namespace QV::DSP {

// Arithmetic on these works lane by lane, in one instruction and with the rounding of the scalar form.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using Double2 = double __attribute__((vector_size(16)));

/// Four consecutive samples from any address.
inline Float4 loadFour(const float* samples) {
    Float4 lanes;
    std::memcpy(&lanes, samples, sizeof lanes);
    return lanes;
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

} // namespace QV::DSP
