#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/LinearRamp.h"

#include <algorithm>

namespace QV::DSP {

/// The delay core's quantities that ramp over 20 ms. Of a pair, the right or second lane follows the left or first.
enum class Lane {
    InputGain,
    OutputGain,
    DryGain,
    WetGain,
    LowCut,
    HighCut,
    Feedback,
    DryLeft,
    DryRight,
    WetLeft,
    WetRight,
    DualDryLeft,
    DualDryRight,
    Group1Left,
    Group1Right,
    Group2Left,
    Group2Right,
    TimeMs,
    Group1TimeMs,
    Group2TimeMs,
    Asymmetry,
    Offset,
    Group1Asymmetry,
    Group1Offset,
    Group2Asymmetry,
    Group2Offset,
    StereoSpread,
    FrequencyShiftMix,
    FrequencyShift,
    ShiftDirectionLeft,
    ShiftDirectionRight,
    FilterDepth,
    FilterResonance,
    FilterStereoPhase,
    FilterCutoff,
    ModernModHz,
    TapeModHz,
    TapeModDepth,
    BucketAmount,
    BucketDrive,
    BucketModDepth,
    VintageModHz,
    VintageModDepth,
    DiffusionModulation,
    FirstTap,
    Group1FirstTap,
    Group2FirstTap,
    Width,
    DualWidth,
    Group1Feedback,
    Group2Feedback,
    Group1Level,
    Group2Level,
    InputTrim,
};

/// Rounded up to whole vectors.
inline constexpr std::size_t laneCount = 56;

using SmoothedParams = LinearRamp<laneCount, Lane>;

/// The two that would bend the pitch audibly in 20 ms, and take 200.
enum class SlowLane { DiffusionSize, ModernModDepth };

/// Two gains from one parameter, both 1 in the middle; one rises as the other falls.
inline StereoFrame balance(float value) {
    return {2 * (1 - value), 2 * value};
}

/// Likewise, but neither rises above 1.
inline StereoFrame blend(float value) {
    const StereoFrame gains = balance(value);
    return {std::min(gains.left, 1.0f), std::min(gains.right, 1.0f)};
}

} // namespace QV::DSP
