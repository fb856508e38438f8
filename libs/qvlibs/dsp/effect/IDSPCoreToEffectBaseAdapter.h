#pragma once

#include "dsp/effect/BypassFade.h"
#include "dsp/effect/EffectBase.h"

#include <algorithm>
#include <array>

namespace QV::DSP {

/// Makes an effect of a stereo `IDSPCore`, with a cross-fade to the dry signal when it is switched on or off.
template <typename Core>
class IDSPCoreToEffectBaseAdapter : public EffectBase {
public:
    Core& core() { return core_; }
    const Core& core() const { return core_; }

    int getTimeInfoFlags() const override {
        return (core_.wantsTempo() ? tempoFlag : 0) | (core_.wantsSongPosition() ? songPositionFlag : 0);
    }
    void setTempo(double bpm) override { core_.setTempo(bpm); }
    void setSongPosition(double quarterNotes, bool playing) override { core_.setSongPosition(quarterNotes, playing); }
    void reset() override { core_.reset(); }

    /// Audio thread, while running. The core and the fade take at most one control block at a time, so a longer call
    /// is handed on in pieces.
    void processCore(const float* const* inputs, float* const* outputs, int frames) {
        for (int done = 0; done < frames; done += blockSize()) {
            const std::array pieceInputs{inputs[0] + done, inputs[1] + done};
            const std::array pieceOutputs{outputs[0] + done, outputs[1] + done};
            processBlock(pieceInputs.data(), pieceOutputs.data(), std::min(frames - done, blockSize()));
        }
    }

    /// Audio thread, while running; after every control block.
    void controlTick() {
        core_.controlTick();
        if (fade_.tick() && activationState() == ActivationState::FadingOut) {
            finishFadeOut();
            core_.deactivate();
        }
    }

protected:
    bool onInit() override {
        fade_ = {};
        return core_.init();
    }

    void onRelease() override {
        core_.release();
        fade_ = {};
    }

    void onPrepare(float sampleRate, int blockSize, int /*count*/) override {
        core_.prepare(sampleRate, blockSize);
        fade_.prepare(sampleRate, blockSize);
    }

    void onActivate(bool fade) override {
        fade ? fade_.start(1) : fade_.jumpTo(1);
        core_.activate();
    }

    void onDeactivate(bool fade) override {
        if (fade) return fade_.start(0);
        fade_.jumpTo(0);
        core_.deactivate();
    }

private:
    void processBlock(const float* const* inputs, float* const* outputs, int frames) {
        if (fade_.isActive()) {
            fade_.keepDry(inputs, frames);
            core_.process(inputs, outputs, frames);
            fade_.mixInto(outputs, frames);
            return;
        }
        for (const int channel : {0, 1})
            if (inputs[channel] != outputs[channel]) std::copy_n(inputs[channel], frames, outputs[channel]);
        core_.process(inputs, outputs, frames);
    }

    Core core_;
    BypassFade fade_;
};

} // namespace QV::DSP
