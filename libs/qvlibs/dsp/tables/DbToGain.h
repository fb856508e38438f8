#pragma once

#include <array>
#include <cstddef>

namespace QV::DSP {

struct GainTableEntry {
    float value;
    float slope; ///< Up to the next entry.
};

inline constexpr std::size_t gainTableSize = 2401;
inline constexpr float gainTableUnity = 1200;
inline constexpr float gainTableEntriesPerDb = 9.965784f;

/// Powers of two from 2^-20 to 2^20, 60 to the octave. Built when the library loads, so not for static initialisers.
extern const std::array<GainTableEntry, gainTableSize> dbToGainTable;

/// The table at a fractional position: 0 below it, its last value above it.
inline float gainAtTablePosition(float position) {
    if (!(position > -1)) return 0;
    if (position >= gainTableSize - 1) return dbToGainTable.back().value;
    const int index = static_cast<int>(position);
    const GainTableEntry& entry = dbToGainTable[index];
    return entry.value + (position - static_cast<float>(index)) * entry.slope;
}

inline float dbToGain(float db) {
    return gainAtTablePosition(db * gainTableEntriesPerDb + gainTableUnity);
}

/// The gain of a level control in 0..1: exponential up to +12 dB, and lowered so that it starts from silence.
inline float gainTaper(float value) {
    return (gainAtTablePosition(value * 499.9804f + 819.609f) - 0.012345679f) * 1.0031108f;
}

} // namespace QV::DSP
