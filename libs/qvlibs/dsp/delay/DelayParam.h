#pragma once

#include <cstddef>
#include <cstdint>

namespace QV::DSP {

/// The delay core's parameters. Values are normalised; switches are on from 0.5. Ids marked as read-outs take any
/// value but report the core's state.
enum class DelayParam : std::uint32_t {
    InputGain = 0, ///< From silence to +12 dB; see `unityGainValue`.
    OutputGain = 1,
    LowCut = 2,  ///< Off at 0, then 10 Hz to 1 kHz.
    HighCut = 3, ///< A shelf from 200 Hz to 20 kHz; off at 1.
    Mix = 4,
    Feedback = 5, ///< Up to 120 %.

    ParallelGroups = 6,
    PingPong = 7,
    PingPongSide = 8,
    DualGroups = 9,

    Time = 10, ///< 0 to 2000 ms, or one of eight note values. Reads back the note that fits the tempo.
    Group1Time = 11,
    Group2Time = 12,
    TimeMode = 13, ///< Four steps: `TimeMode`.
    Group1TimeMode = 14,
    Group2TimeMode = 15,

    Asymmetry = 16,
    Offset = 17,
    LevelRatio = 18,
    DryBalance = 19,
    WetBalance = 20,
    StereoSpread = 21,
    Width = 22,

    DuckerThreshold = 23,
    DuckerDepth = 24,
    DuckerRelease = 25,

    Group1Asymmetry = 26,
    Group1Offset = 27,
    Group1LevelRatio = 28,
    Group2Asymmetry = 29,
    Group2Offset = 30,
    Group2LevelRatio = 31,
    GroupMix = 32,
    GroupFeedbackBalance = 33,
    DualDryBalance = 34,
    Group1Balance = 35,
    Group2Balance = 36,
    DualWidth = 37,

    DuckerAttacking = 38, ///< Read-out.
    DuckerAmount = 39,    ///< Read-out: 1 at -60 dB.
    DuckerGain = 40,      ///< Read-out.
    DuckerGainDb = 41,    ///< Read-out.

    ModulationOnDry = 42,
    InternalTempo = 43, ///< 20 to 300 BPM.
    FollowHostTempo = 44,
    TempoInUse = 45,     ///< Read-out, in BPM.
    ModulationMode = 46, ///< Eight steps: `ModulationMode`.

    ChorusTone = 47,
    ChorusDepth = 48,
    ChorusRate = 49,
    ChorusSync = 50,
    ChorusRateIndicator = 51, ///< Read-out.
    ChorusOffset = 52,
    ChorusInLoop = 53,

    FlangerDepth = 54,
    FlangerFeedback = 55,
    FlangerRate = 56,
    FlangerSync = 57,
    FlangerRateIndicator = 58, ///< Read-out.
    FlangerOffset = 59,
    FlangerInLoop = 60,

    PhaserMix = 61,
    PhaserFeedback = 62, ///< Six steps.
    PhaserRate = 63,
    PhaserSync = 64,
    PhaserRateIndicator = 65, ///< Read-out.
    PhaserSpread = 66,
    PhaserInLoop = 67,

    FrequencyShift = 68,
    FrequencyShiftDirection = 69, ///< Five steps.
    FrequencyShiftMix = 70,
    FrequencyShiftInLoop = 71,

    FilterDepth = 72,
    FilterResonance = 73,
    FilterRate = 74,
    FilterRateIndicator = 75, ///< Read-out.
    FilterStereoPhase = 76,
    FilterMode = 77,
    FilterCutoff = 78,
    FilterSync = 79,
    FilterInLoop = 80,

    PitchMix = 81,
    PitchCharacter = 82, ///< Three steps; the upper two compensate the shifter's latency.
    PitchA = 83,         ///< Whole semitones from -12 to +12.
    PitchB = 84,
    PitchInLoop = 85,

    MicroShiftMix = 86,
    MicroShiftCharacter = 87, ///< Three steps.
    MicroShiftInLoop = 88,

    Style = 89, ///< Five steps: `DelayStyle`.

    Saturation = 90,
    ModernModRate = 91, ///< 0.1 to 10 Hz, like the other styles' rates.
    ModernModDepth = 92,
    ModernModStereo = 93,
    ModernModIndicator = 94, ///< Read-out.

    TapeType = 95, ///< Four steps.
    TapeModRate = 96,
    TapeModDepth = 97,
    TapeModStereo = 98,
    TapeModIndicator = 99, ///< Read-out.

    BucketAmount = 100,
    BucketDrive = 101,
    BucketModDepth = 102,
    BucketHiss = 103,

    VintageQuality = 104, ///< Four steps.
    VintageModRate = 105,
    VintageModDepth = 106,
    VintageModStereo = 107,
    VintageModIndicator = 108, ///< Read-out.

    DiffusionAmount = 109,
    DiffusionSize = 110,
    DiffusionModulation = 111,
    DiffusionDense = 112,

    InputLevelLeft = 113, ///< Read-out in dB, like the next three.
    InputLevelRight = 114,
    OutputLevelLeft = 115,
    OutputLevelRight = 116,

    SeparateFeedback = 117,
    Group1Feedback = 118,
    Group2Feedback = 119,
    InputTrim = 120,
};

inline constexpr std::size_t delayParamCount = 121;

/// The value of `InputGain` and `OutputGain` that means 0 dB.
inline constexpr float unityGainValue = 0.7624049782752991f;

/// The loop gain at full `Feedback`.
inline constexpr float maxLoopGain = 1.2f;

} // namespace QV::DSP
