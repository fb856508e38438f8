#pragma once

#include "dsp/line/TapeHeads.h"
#include "dsp/voices/TapeKind.h"

#include <array>

namespace QV::DSP {

/// How a delay line stores its signal: cleanly, or under moving heads with one of three colourings.
enum class VoiceKind { Clean, Tape, Bucket, Vintage };

struct TapeType {
    TapeKind kind;
    double speed; ///< Cells between the heads, as a share of the sample rate.
    Interpolation interpolation;
};

inline constexpr std::array<TapeType, 4> tapeTypes{{
    {TapeKind::Hot, 0.125, Interpolation::Linear},
    {TapeKind::Worn, 0.125, Interpolation::Linear},
    {TapeKind::Warm, 0.25, Interpolation::Linear},
    {TapeKind::Studio, 0.25, Interpolation::Cubic},
}};

struct VintageQuality {
    double speed; ///< Cells between the heads, as a share of the sample rate.
    double writeCutoffHz;
    float outputCutoffFactor;
    Interpolation interpolation;
};

inline constexpr std::array<VintageQuality, 4> vintageQualities{{
    {0.125, 6859, 1.0f, Interpolation::None},
    {0.25, 1900, 0.4f, Interpolation::Cubic},
    {0.5, 3790, 0.73f, Interpolation::Cubic},
    {1.0, 10000, 1.2f, Interpolation::Cubic},
}};

} // namespace QV::DSP
