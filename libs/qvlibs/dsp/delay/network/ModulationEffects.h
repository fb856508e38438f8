#pragma once

#include "dsp/cores/ChorusFlangerTCSCF.h"
#include "dsp/cores/FreqShifter.h"
#include "dsp/cores/MicroShifter.h"
#include "dsp/cores/ModulatedFilter.h"
#include "dsp/cores/PitchShifter.h"
#include "dsp/cores/StonedPhaser.h"
#include "dsp/delay/DelayModes.h"

#include <span>

namespace QV::DSP {

/// One effect for every modulation mode. The delay has a set outside its loops and one in each chain.
struct ModulationEffects {
    StonedPhaser phaser;
    ChorusFlangerTCSCF chorusLeft; ///< The pair serves the chorus and the flanger mode.
    ChorusFlangerTCSCF chorusRight;
    FreqShifter frequencyShifter;
    ModulatedFilter modulatedFilter;
    PitchShifter pitchShifter;
    MicroShifter microShifter;

    template <typename Action>
    void forEach(Action action) {
        action(phaser);
        action(chorusLeft);
        action(chorusRight);
        action(frequencyShifter);
        action(modulatedFilter);
        action(pitchShifter);
        action(microShifter);
    }

    /// Gives the phaser the voicing that no parameter of the delay changes.
    void voicePhaser();
    void reset(ModulationMode mode);
    /// Makes the pair a flanger or a chorus.
    void setChorusType(ModulationMode mode);

    void set(StonedPhaser::Param param, float value) { phaser.setParameter(param, value); }
    /// Only the right side takes a delay offset.
    void set(ChorusFlangerTCSCF::Param param, float value);
    void set(FreqShifter::Param param, float value) { frequencyShifter.setParameter(param, value); }
    void set(ModulatedFilter::Param param, float value) { modulatedFilter.setParameter(param, value); }
    void set(PitchShifter::Param param, float value) { pitchShifter.setParameter(param, value); }
    void set(MicroShifter::Param param, float value) { microShifter.setParameter(param, value); }

    /// Inline, so that the modulated filter, which is inline too, becomes part of a hot caller.
    StereoFrame process(ModulationMode mode, StereoFrame input) {
        switch (mode) {
        case ModulationMode::Off: break;
        case ModulationMode::Phaser: return phaser.processFrame(input);
        case ModulationMode::Flanger:
        case ModulationMode::Chorus:
            return {chorusLeft.processFrame({input.left, input.left}).left,
                    chorusRight.processFrame({input.right, input.right}).left};
        case ModulationMode::FrequencyShift: return frequencyShifter.processFrame(input);
        case ModulationMode::Filter: return modulatedFilter.processFrame(input);
        case ModulationMode::Pitch: return pitchShifter.processFrame(input);
        case ModulationMode::MicroShift: return microShifter.processFrame(input);
        }
        return input;
    }

    /// A run of frames in place.
    void process(ModulationMode mode, std::span<StereoFrame> frames);
};

} // namespace QV::DSP
