#include "dsp/effect/EffectBase.h"

namespace QV::DSP {

bool EffectBase::initialize() {
    if (lifecycleState_ != LifecycleState::None) return false;
    lifecycleState_ = LifecycleState::Initialized;
    activationState_ = ActivationState::Inactive;
    sampleRate_ = 1;
    blockSize_ = 1;
    const bool succeeded = onInit();
    onDeactivate(false);
    return succeeded;
}

void EffectBase::deinitialize() {
    if (lifecycleState_ == LifecycleState::None) return;
    lifecycleState_ = LifecycleState::None;
    onRelease();
}

void EffectBase::prepare(float sampleRate, int blockSize, int count) {
    lifecycleState_ = LifecycleState::Prepared;
    if (sampleRate != sampleRate_ || blockSize != blockSize_) {
        sampleRate_ = sampleRate;
        blockSize_ = blockSize;
        onPrepare(sampleRate, blockSize, count);
    }
    reset();
}

void EffectBase::activate(bool fade) {
    if (activationState_ == ActivationState::Active) return;
    activationState_ = ActivationState::Active;
    onActivate(fade);
}

void EffectBase::deactivate(bool fade) {
    if (!isRunning() || (fade && activationState_ == ActivationState::FadingOut)) return;
    activationState_ = fade ? ActivationState::FadingOut : ActivationState::Inactive;
    onDeactivate(fade);
}

void EffectBase::finishFadeOut() {
    if (activationState_ == ActivationState::FadingOut) activationState_ = ActivationState::Inactive;
}

} // namespace QV::DSP
