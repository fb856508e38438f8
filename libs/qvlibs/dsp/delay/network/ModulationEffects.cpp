/*
 * Applies resets, settings and runs of frames to the effect that a mode stands for. Chorus and
 * flanger are one pair of cores, one for each side, told apart by a parameter, so resets and
 * settings must reach both.
 */
#include "dsp/delay/network/ModulationEffects.h"

#include "dsp/HotPath.h"

namespace QV::DSP {

void ModulationEffects::voicePhaser() {
    set(PhaserParam::FeedbackInvert, 0);
    set(PhaserParam::Color, 1);
    set(PhaserParam::SweepLow, 0.1f);
    set(PhaserParam::SweepHigh, 0.9f);
    set(PhaserParam::Stages, 0.25f);
}

void ModulationEffects::reset(ModulationMode mode) {
    switch (mode) {
    case ModulationMode::Off: return;
    case ModulationMode::Phaser: return phaser.reset();
    case ModulationMode::Flanger:
    // Either mode clears both sides, whichever of the two was playing.
    case ModulationMode::Chorus: chorusLeft.reset(); return chorusRight.reset();
    case ModulationMode::FrequencyShift: return frequencyShifter.reset();
    case ModulationMode::Filter: return modulatedFilter.reset();
    case ModulationMode::Pitch: return pitchShifter.reset();
    case ModulationMode::MicroShift: return microShifter.reset();
    }
}

void ModulationEffects::setChorusType(ModulationMode mode) {
    set(ChorusFlangerParam::Mode, mode == ModulationMode::Flanger ? 1 : 0);
}

// The sides differ only in the delay offset: a value of 0.3 reaches the right, while the left
// stays at 0.
void ModulationEffects::set(ChorusFlangerTCSCF::Param param, float value) {
    chorusLeft.setParameter(param, param == ChorusFlangerParam::DelayOffset ? 0 : value);
    chorusRight.setParameter(param, value);
}

// Works in place. The phaser takes the whole run in one call; the other modes choose their effect
// again for each frame.
VANTREL_HOT_PATH void ModulationEffects::process(ModulationMode mode, std::span<StereoFrame> frames) {
    if (mode == ModulationMode::Phaser) return phaser.processRun(frames);
    for (StereoFrame& frame : frames)
        frame = process(mode, frame);
}

} // namespace QV::DSP
