#pragma once

#include "dsp/Vectors.h"

#include <array>

namespace QV::DSP {

/// The Modern style's input stage: a tanh curve, plus a set amount of the second to fifth harmonics of the low band.
class TanhSaturator {
public:
    void tune(float sampleRate);
    /// The levels of the fundamental and the four harmonics above it.
    void setShape(const std::array<float, 5>& levelsDb);
    /// How hard the harmonics' path is driven, and how much of it is added.
    void setHarmonicGains(float drive, float weight);
    /// Up to 20 dB of drive, half of which is taken off again afterwards.
    void setAmount(float amount);
    void clear();

    StereoFrame process(StereoFrame input);

private:
    std::array<float, 4> harmonics_{}; ///< Coefficients of the second to fifth powers.
    float harmonicDrive_ = 1;
    float harmonicWeight_ = 1;
    float drive_ = 1;
    float makeUp_ = 1;
    StateVariableFilter4 lowPass_;
    StateVariableFilter4 highPass_;
};

} // namespace QV::DSP
