#pragma once

#include "dsp/AlignedFloatVector.h"

#include <cstddef>

namespace QV::DSP {

inline constexpr std::size_t noiseTableSize = 576000;

/// Uniform values in [0, 1), the same in every run.
AlignedFloatVector makeNoiseTable();

/// Built when the library loads, so not for static initialisers.
extern const AlignedFloatVector noiseTable;

} // namespace QV::DSP
