#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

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

} // namespace QV::DSP
