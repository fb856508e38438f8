#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/voices/TanhSaturator.h"

namespace QV::DSP {

/// The Modern style's saturation: one gliding amount sets both the drive and the share of the saturated signal.
class InputSaturation {
public:
    InputSaturation() { saturator_.setShape({0, -40, -45, -49, -40}); }

    void prepare(float sampleRate) {
        amount_.setSettlingTime(0.03f, sampleRate);
        saturator_.tune(sampleRate);
        clear();
    }

    void clear() { saturator_.clear(); }
    void setAmount(float amount) { amount_.setTarget(amount); }

    void settle() {
        amount_.settle();
        saturator_.setAmount(amount_.value());
    }

    /// One sample of the glide; answers whether it goes on.
    bool advance() {
        if (!amount_.isMoving()) return false;
        amount_.step();
        saturator_.setAmount(amount_.value());
        return amount_.isMoving();
    }

    /// Only the saturator's input is scaled by `fade`.
    StereoFrame process(StereoFrame input, float fade) {
        return amount_.value() == 0 ? input : crossfade(input, saturator_.process(input * fade), amount_.value());
    }

private:
    OnePoleGlide<float> amount_;
    TanhSaturator saturator_;
};

} // namespace QV::DSP
