/*
 * Keeps the settings of a chain and works out which of its stages each sample has to run. Setters
 * only set targets and raise `gliding_`; `process` then calls `advanceGlides` per sample until
 * nothing moves. The flags found in that last call stay valid until a setter or `reset` raises
 * `gliding_` again, so a new setter that affects the signal path must raise it too.
 */
#include "dsp/delay/network/ModulationChain.h"

#include <cmath>
#include <span>

namespace QV::DSP {

template <typename Action>
void ModulationChain::forEachCore(Action action) {
    effects_.forEach(action);
    action(diffuser_);
}

template <typename Action>
void ModulationChain::forEachMix(Action action) {
    action(shelfMix_);
    action(highPassMix_);
    for (Stage& stage : stages_)
        action(stage.mix);
}

void ModulationChain::init() {
    forEachCore([](auto& core) {
        core.deactivate();
        core.init();
    });
}

void ModulationChain::prepare(float sampleRate, int blockSize) {
    constexpr double mixSeconds = 0.025;
    constexpr double bypassMs = 80;

    sampleRate_ = sampleRate;
    forEachMix([=](auto& mix) { mix.setSettlingTime(mixSeconds, sampleRate); });
    bypass_.setLengthMs(sampleRate, bypassMs, 0.001f);
    forEachCore([=](auto& core) {
        core.deactivate();
        core.prepare(sampleRate, blockSize);
    });
    effects_.voicePhaser();
    diffuser_.setParameter(DiffuserParam::Size, 0.5f);
    // The band share in `applyCuts` depends on this damping: 1.6666666 * (0.5623 - 0.3162) is
    // about 0.4102, where 0.3162 is the shelf's gain and 0.5623 its square root. Change them
    // together.
    shelf_.setDamping(1.6666666f);
    highPass_.setDamping(2);
    // Both corners depend on the sample rate, so the kept values are applied again. This comes
    // before `reset`, which makes the mixes jump to their new targets.
    setShelf(shelfValue_);
    setHighPass(highPassValue_);
    reset();
    forEachCore([](auto& core) { core.activate(); });
}

void ModulationChain::reset() {
    forEachMix([](auto& mix) { mix.settle(); });
    gliding_ = true;
    shelf_.clearState();
    highPass_.clearState();
    forEachCore([](auto& core) { core.reset(); });
}

void ModulationChain::controlTick() {
    forEachCore([](auto& core) { core.controlTick(); });
}

void ModulationChain::setTempo(double bpm) {
    forEachCore([=](auto& core) { core.setTempo(bpm); });
}

void ModulationChain::setSongPosition(double quarterNotes, bool playing) {
    forEachCore([=](auto& core) { core.setSongPosition(quarterNotes, playing); });
}

void ModulationChain::setShelf(float value) {
    // The fourth root of the shelf's gain, which puts the corner halfway down.
    constexpr float cornerFactor = 0.7498942f;
    shelfValue_ = value;
    shelf_.setFrequency(200 + 19800 * value, cornerFactor, sampleRate_);
    shelfMix_.setTarget(value != 1 ? 1 : 0);
    gliding_ = true;
}

void ModulationChain::setHighPass(float value) {
    highPassValue_ = value;
    // Equal steps of the value are equal ratios: 0.5 gives 100 Hz.
    highPass_.setFrequency(std::pow(10.0f, 2 * value + 1), 1, sampleRate_);
    highPassMix_.setTarget(value != 0 ? 1 : 0);
    gliding_ = true;
}

void ModulationChain::setEffect(ModulationMode mode) {
    effect_ = mode;
    const ModulationMode stageMode = mode == ModulationMode::Flanger ? ModulationMode::Chorus : mode;
    for (Stage& stage : stages_) {
        const bool on = stage.mode == stageMode;
        // Only a stage that is fully out is cleared, so nothing old sounds when it returns. One
        // still fading keeps its state, as a reset would be heard. Going from chorus to flanger
        // therefore clears nothing.
        if (on && stage.mix.value() == 0) effects_.reset(mode);
        stage.mix.setTarget(on ? 1 : 0);
    }
    if (stageMode == ModulationMode::Chorus) effects_.setChorusType(mode);
    gliding_ = true;
}

void ModulationChain::setBypass(bool on) {
    bypass_.setTarget(on ? 1 : 0);
    gliding_ = true;
}

float ModulationChain::latencyMs() const {
    // Goes by the chosen effect, not by how far its mix has glided.
    const bool shifting = effect_ == ModulationMode::Pitch || effect_ == ModulationMode::MicroShift;
    return shifting ? effects_.pitchShifter.latencyMs() : 0;
}

StereoFrame ModulationChain::applyEffects(StereoFrame signal) {
    for (const std::size_t index : std::span(heardStages_).first(heardCount_)) {
        const Stage& stage = stages_[index];
        signal = mixIn(signal, effects_.process(stage.mode, signal), stage.mix);
    }
    return signal;
}

void ModulationChain::advanceGlides() {
    const bool bypassed = bypass_.target() == 1;
    // `reset` raises `gliding_`, so it has to run before the flag is worked out below.
    if (bypass_.step() && bypassed) reset();
    isWire_ = bypassed && !bypass_.isActive();
    gliding_ = bypass_.isActive();
    forEachMix([this](auto& mix) {
        mix.step();
        gliding_ |= mix.isMoving();
    });
    // From chorus to phaser both stages are listed at first and run in series, each with its own
    // mix. Once the chorus reaches 0 and the phaser has settled, the phaser is the lone effect and
    // needs no mixing.
    heardCount_ = 0;
    for (std::size_t index = 0; index < stages_.size(); ++index)
        if (stages_[index].mix.value() > 0) heardStages_[heardCount_++] = index;
    effectsHeard_ = heardCount_ > 0;
    const bool lone = heardCount_ == 1 && !stages_[heardStages_[0]].mix.isMoving();
    loneEffect_ = lone ? stages_[heardStages_[0]].mode : ModulationMode::Off;
    // A wire is excluded because it does not run the high-pass. Needs the final `gliding_`, so it
    // comes last.
    onlyHighPass_ = !gliding_ && !isWire_ && !effectsHeard_ && !diffuserOn_ && !(shelfMix_.value() > 0) &&
                    !(highPassMix_.value() > 0);
}

} // namespace QV::DSP
