#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/effect/TimeInfoListener.h"

namespace QV::DSP {

/// The life cycle of an effect, as the framework drives it. Not synchronised: `initialize`, `prepare` and
/// `deinitialize` run while no block is processed, and the on/off switch on the thread that applies parameters.
class EffectBase : public qv::memory::aligned_object<64>, public TimeInfoListener {
public:
    enum class LifecycleState { None, Initialized, Prepared };
    enum class ActivationState { Inactive, FadingOut, Active };

    /// False when the effect is initialised already.
    bool initialize();
    void deinitialize();
    /// Sets the effect up when the rate or the control-block size is new, and resets it in any case.
    void prepare(float sampleRate, int blockSize, int count = 1);
    void activate(bool fade);
    void deactivate(bool fade);
    virtual void reset() = 0;

    LifecycleState lifecycleState() const { return lifecycleState_; }
    ActivationState activationState() const { return activationState_; }
    /// Whether the effect wants blocks and control ticks: it is active or still fading out.
    bool isRunning() const { return activationState_ != ActivationState::Inactive; }
    float sampleRate() const { return sampleRate_; }
    int blockSize() const { return blockSize_; }

protected:
    virtual bool onInit() = 0;
    virtual void onRelease() = 0;
    virtual void onPrepare(float sampleRate, int blockSize, int count) = 0;
    virtual void onActivate(bool fade) = 0;
    virtual void onDeactivate(bool fade) = 0;

    /// To be called when the fade that `onDeactivate` started has ended.
    void finishFadeOut();

private:
    float sampleRate_ = 1;
    int blockSize_ = 1;
    LifecycleState lifecycleState_ = LifecycleState::None;
    ActivationState activationState_ = ActivationState::Inactive;
};

} // namespace QV::DSP
