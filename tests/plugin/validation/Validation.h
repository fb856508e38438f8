#pragma once

#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

namespace QV::TEST {

inline constexpr std::int32_t factoryPresetCount = 32;

/// The positions of the three selectors.
struct Modes {
    const char* name;
    float mode;
    float stereoMode;
    float modulation;

    void applyTo(const InstalledPlugIn& plugIn) const;
};

/// Between them, these use every position.
inline constexpr Modes sampleModes[] = {
    {"Modern", 0, 0, 0}, {"VintagePingPongPhaser", 0.5f, 1, 0.5f}, {"DiffusionWideFilter", 1, 0.5f, 1}};

/// Sets a parameter, and has the change take effect without waiting for a block.
void setAtOnce(const InstalledPlugIn& plugIn, std::string_view name, float value);

/// Plays one block in place, and answers its left side followed by its right.
Signal playBlock(HOST::Instance& plugIn, const Signal& input);

/// Whether every sample is a number, and none louder than the controls can make it.
testing::AssertionResult isSound(const Signal& output);

/// Turns the controls to a short plain echo and expects it as loud as that of a new instance in the same modes, soon.
/// The plug-in is not suspended and keeps its modes, since either would wipe out the damage that this looks for.
testing::AssertionResult playsNormally(InstalledPlugIn& plugIn);

} // namespace QV::TEST
