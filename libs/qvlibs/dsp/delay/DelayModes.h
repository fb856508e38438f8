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

/// One group, in stereo or with the mid signal fed to the named side; or two groups.
enum class Routing { Stereo, PingPongRight, PingPongLeft, Series, Parallel };

inline constexpr int delayStyleCount = 5;
inline constexpr int modulationModeCount = 8;
inline constexpr int timeModeCount = 4;

/// The other styles move heads over their lines: they glide to a new time, and saturate where these need a limiter.
constexpr bool hasCleanLines(DelayStyle style) {
    return style == DelayStyle::Modern || style == DelayStyle::Diffusion;
}

constexpr bool isDual(Routing routing) {
    return routing == Routing::Series || routing == Routing::Parallel;
}

constexpr bool isPingPong(Routing routing) {
    return routing == Routing::PingPongRight || routing == Routing::PingPongLeft;
}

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
