#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/voices/TanhSaturator.h"

namespace QV::DSP {

/// The Modern style's saturation: one gliding amount sets both the drive and the share of the saturated signal.
class InputSaturation {
public:
    InputSaturation() {
        for (TanhSaturator* side : {&left_, &right_})
            side->setShape({0, -40, -45, -49, -40});
    }

    void prepare(float sampleRate) {
        amount_.setSettlingTime(0.03f, sampleRate);
        left_.tune(sampleRate);
        right_.tune(sampleRate);
        clear();
    }

    void clear() {
        left_.clear();
        right_.clear();
    }

    void setAmount(float amount) { amount_.setTarget(amount); }

    void settle() {
        amount_.settle();
        applyAmount();
    }

    /// One sample of the glide; answers whether it goes on.
    bool advance() {
        if (!amount_.isMoving()) return false;
        amount_.step();
        applyAmount();
        return amount_.isMoving();
    }

    /// Only the saturators' input is scaled by `fade`.
    StereoFrame process(StereoFrame input, float fade) {
        if (amount_.value() == 0) return input;
        const StereoFrame saturated{left_.process(input.left * fade), right_.process(input.right * fade)};
        return crossfade(input, saturated, amount_.value());
    }

private:
    void applyAmount() {
        left_.setAmount(amount_.value());
        right_.setAmount(amount_.value());
    }

    OnePoleGlide<float> amount_;
    TanhSaturator left_;
    TanhSaturator right_;
};

} // namespace QV::DSP
