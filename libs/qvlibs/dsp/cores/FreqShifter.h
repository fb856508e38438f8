#pragma once

#include "dsp/cores/SubCore.h"
#include "dsp/cores/shifters/QuadraturePair.h"
#include "dsp/modulation/QuadratureOscillator.h"

namespace QV::DSP {

enum class FreqShifterParam : std::uint32_t {
    DirectionLeft, ///< up at 0, down at 1, a blend between
    DirectionRight,
    Shift, ///< 0 to 10 Hz on the lower half, on to 1000 Hz on the upper
    Mix,
    Count
};

/// Moves every frequency by the same number of hertz (single-sideband modulation). Nothing is ramped.
class FreqShifter final : public SubCore<FreqShifter, FreqShifterParam> {
public:
    bool init() override { return true; }
    bool prepare(float sampleRate, int blockSize) override;
    void reset() override;
    StereoFrame processFrame(StereoFrame in);

private:
    void applyParameter(Param param, float value) override;
    void updateShift();

    float sampleRate_ = 1;
    QuadraturePair pair_;
    QuadratureOscillator oscillator_;
};

} // namespace QV::DSP
