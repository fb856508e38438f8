#pragma once

#include "dsp/Vectors.h"

namespace QV::DSP {

/// The analogue network in front of the phaser's stages: it filters the input and the last wet sample, and sums them.
class PhaserInputNetwork {
public:
    void design(float feedback, float sampleRate);
    void reset() { z1_ = z2_ = Float4{}; }

    StereoFrame process(StereoFrame input, StereoFrame lastWet) {
        const Float4 x{input.left, input.right, lastWet.left, lastWet.right};
        const Float4 y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        const Float4 weighted = gains_ * y;
        // The input lanes plus the feedback lanes, in one sum: this is in the loop that the last wet sample closes.
        return frameOf(weighted + pick<2, 3, 2, 3>(weighted));
    }

private:
    // Four biquads with common poles: input left and right, then feedback left and right.
    Float4 b0_{};
    Float4 b1_{};
    Float4 b2_{};
    Float4 gains_{};
    Float4 z1_{};
    Float4 z2_{};
    float a1_ = 0;
    float a2_ = 0;
};

} // namespace QV::DSP
