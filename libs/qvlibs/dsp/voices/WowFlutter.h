#pragma once

#include "dsp/blocks/RandomSequence.h"
#include "dsp/modulation/QuadratureOscillator.h"

namespace QV::DSP {

/// The Bucket style's unsteady transport: two sines and a drift, and a recurring catch as if at a splice.
class WowFlutter {
public:
    WowFlutter();

    /// `speed` scales all rates; at 1 the sines run at 3.5 and 22 Hz and the catch comes every four seconds.
    void retune(double speed, double sampleRate);
    void clear();
    void tick();

    /// Within +-1.22.
    float output() const { return output_; }
    /// Rises a little during each catch, and sinks back towards 0.
    float envelope() const { return envelope_; }

private:
    void advanceEnvelope();

    float output_ = 0;
    float envelope_ = 0;
    float drift_ = 0;
    int segmentLength_ = 0;
    int segmentCount_ = 0;
    QuadratureOscillator wow_;
    QuadratureOscillator flutter_;
    RandomSequence random_;
};

} // namespace QV::DSP
