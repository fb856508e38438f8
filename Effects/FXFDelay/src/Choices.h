#pragma once

#include "dsp/Values.h"

/// The product's selectors, each a parameter of three equal steps.
namespace QV::FXFDELAY {

enum class Style { Modern, Vintage, Diffusion };
enum class StereoMode { Normal, Wide, PingPong };

inline constexpr int choiceCount = 3;

/// The choice that a value in 0..1 makes, as an enumerator or as an index.
template <typename Choice>
Choice choiceOf(float value) {
    return static_cast<Choice>(QV::DSP::stepOf(value, choiceCount));
}

/// As the cores read their Sync switches.
inline bool isSyncOn(float value) {
    return value > 0.5f;
}

} // namespace QV::FXFDELAY
