#pragma once

#include "fxf_support/RecordingHost.h"
#include "fxfdelay/comp/FXFDelay.h"
#include "fxfdelay/dsp/FXFDelay.h"
#include "support/Signals.h"

namespace QV::TEST {

/// The delay component at 48 kHz and 120 BPM, driven as the audio class drives it.
struct DelayRig {
    static constexpr int blockFrames = 128;

    DelayRig() {
        component.init(host);
        effect().setTempo(120);
        component.setSampleRate(48000, blockFrames);
    }

    FXF::COMP::IComponentAudio& audio() const { return *component.audio(); }
    FXFDELAY::DSP::FXFDelay& effect() const { return static_cast<FXFDELAY::DSP::FXFDelay&>(audio().dspObject()); }
    FXF::COMP::ParameterBase& operator[](std::string_view identifier) const {
        return *audio().findParameter(identifier);
    }
    std::string textOf(std::string_view identifier) const {
        return (*this)[identifier].displayText((*this)[identifier].getNormalizedValue());
    }
    float core(unsigned id) const { return effect().getParameter(static_cast<DSP::DelayParam>(id)); }

    /// Runs one control block of noise at these levels, and answers the peak of the left output.
    double runBlock(float leftLevel = 0, float rightLevel = 0) {
        Signal left = noise(blockFrames, ++seed, leftLevel);
        Signal right = noise(blockFrames, ++seed, rightLevel);
        float* const channels[] = {left.data(), right.data()};
        audio().activate(false);
        audio().process(blockFrames, channels);
        audio().controlTick();
        return peakOf(left);
    }

    RecordingHost host;
    FXFDELAY::COMP::FXFDelay component;
    unsigned seed = 0;
};

} // namespace QV::TEST
