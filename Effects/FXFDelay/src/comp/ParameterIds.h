/*
 * Names the parameters for the table that defines them, for the formatters that look up a second
 * parameter, and for the audio part, which compares these strings to decide how a write or a
 * change is handled.
 */
#pragma once

#include <string_view>

/// The identifiers of the parameters. They are the keys of every saved project and preset, and so never change.
namespace QV::FXFDELAY::COMP::ParameterId {

// The order here has no effect on the host's list, which follows the rows of the parameter table.
// The table's placeholders use "D33" to "D39" directly, so a new identifier must avoid those as
// well.
inline constexpr std::string_view input = "I1";
inline constexpr std::string_view output = "O2";
inline constexpr std::string_view mix = "M3";
inline constexpr std::string_view feedback = "F4";
inline constexpr std::string_view stereoMode = "S5";
inline constexpr std::string_view delayTime = "D6";
inline constexpr std::string_view timeMode = "T7";
inline constexpr std::string_view modulation = "M8";
inline constexpr std::string_view phaserDepth = "P9";
inline constexpr std::string_view phaserFeedback = "P10";
inline constexpr std::string_view phaserRate = "P11";
inline constexpr std::string_view phaserSync = "P12";
// This one, the filter's LED and the two levels belong to indicators, whose rows are marked as not
// persisted.
inline constexpr std::string_view phaserRateLed = "P13";
// Shown under the name "Mode", not to be confused with Time Mode.
inline constexpr std::string_view style = "M14";
inline constexpr std::string_view saturation = "M15";
inline constexpr std::string_view modernLowCut = "M16";
inline constexpr std::string_view modernHighCut = "M17";
inline constexpr std::string_view quality = "V18";
inline constexpr std::string_view vintageLowCut = "V19";
inline constexpr std::string_view vintageHighCut = "V20";
inline constexpr std::string_view diffusionAmount = "D21";
inline constexpr std::string_view diffusionSize = "D22";
inline constexpr std::string_view diffusionMovement = "D23";
inline constexpr std::string_view filterCutoff = "F24";
inline constexpr std::string_view filterDepth = "F25";
inline constexpr std::string_view filterRate = "F26";
inline constexpr std::string_view filterResonance = "F27";
inline constexpr std::string_view filterRateLed = "F28";
inline constexpr std::string_view filterMode = "F29";
inline constexpr std::string_view filterSync = "F30";
inline constexpr std::string_view inputLevel = "I31";
inline constexpr std::string_view outputLevel = "O32";

} // namespace QV::FXFDELAY::COMP::ParameterId
