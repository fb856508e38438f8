#pragma once

#include "dsp/Vectors.h"

#include <array>

namespace QV::DSP {

/// Two all-pass chains per side whose outputs stay a quarter of a cycle apart across the audio band.
class QuadraturePair {
public:
    struct Outputs {
        StereoFrame leading;
        StereoFrame lagging;
    };

    void prepare(float sampleRate);
    void reset();
    Outputs process(StereoFrame in);

private:
    static constexpr unsigned ringSize = 8;

    /// Lanes: left leading, left lagging, right leading, right lagging.
    struct Section {
        Float4 coefficients{};
        std::array<Float4, ringSize> ring{};
    };

    Float4 run(Section& section, Float4 signal) const;

    std::array<Section, 6> sections_{};
    Section lagSection_; ///< the lagging chain is one section longer
    unsigned position_ = 0;
    unsigned delay_ = 1;
};

} // namespace QV::DSP
