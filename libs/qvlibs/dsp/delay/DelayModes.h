#pragma once

#include "dsp/Values.h"

namespace QV::DSP {

enum class DelayStyle {
    Modern,    ///< Clean lines behind a saturator.
    Tape,      ///< Moving heads with a compander.
    Bucket,    ///< Moving heads with a bucket-brigade saturator, wow and flutter.
    Vintage,   ///< Moving heads at a reduced rate.
    Diffusion, ///< Clean lines with a diffuser in the loop.
};

enum class ModulationMode { Off, Phaser, Flanger, Chorus, FrequencyShift, Filter, Pitch, MicroShift };

enum class TimeMode { Straight, Dotted, Triplet, Free };

enum class Routing { Stereo, PingPongRight, PingPongLeft, Series, Parallel };

inline constexpr int delayStyleCount = 5;
inline constexpr int modulationModeCount = 8;
inline constexpr int timeModeCount = 4;

inline DelayStyle delayStyleOf(float value) {
    return static_cast<DelayStyle>(stepOf(value, delayStyleCount));
}

inline ModulationMode modulationModeOf(float value) {
    return static_cast<ModulationMode>(stepOf(value, modulationModeCount));
}

inline TimeMode timeModeOf(float value) {
    return static_cast<TimeMode>(stepOf(value, timeModeCount));
}

/// A parameter value that selects the style.
constexpr float valueOf(DelayStyle style) {
    return static_cast<float>(style) / (delayStyleCount - 1);
}

constexpr float valueOf(ModulationMode mode) {
    return static_cast<float>(mode) / modulationModeCount;
}

constexpr float valueOf(TimeMode mode) {
    return static_cast<float>(mode) / (timeModeCount - 1);
}

} // namespace QV::DSP
