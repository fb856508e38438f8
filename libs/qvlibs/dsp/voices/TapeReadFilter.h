/*
 * Levels and filters one frame at a time: the detector follows the input as it arrives, and its
 * gain then scales the band-passed frame. `setKind` tunes both halves.
 */
#pragma once

#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/voices/CompanderLevel.h"
#include "dsp/voices/TapeKind.h"

#include <array>

namespace QV::DSP {

/// The Tape style's playback side: a broad band-pass, and the 1:2 expansion that undoes `TapeSaturator`'s compression.
class TapeReadFilter {
public:
    void setKind(TapeKind kind, float sampleRate) {
        struct Band {
            float centreHz;
            float octaves;
        };
        // Picked by the enumerator's value, so the rows must keep the order Studio, Warm, Worn,
        // Hot.
        constexpr std::array<Band, 4> bands{{{150, 7}, {150, 5.2f}, {140, 4}, {150, 8}}};
        constexpr float detectorHz = 25;

        const Band band = bands[static_cast<std::size_t>(kind)];
        bandPass_.setDampingFromOctaves(band.octaves);
        bandPass_.setFrequency(band.centreHz, 1, sampleRate);
        level_.tune(detectorHz, sampleRate);
    }

    StereoFrame process(StereoFrame input) {
        level_.follow(input);
        // The gain is read after `follow`, so it already counts this frame.
        return bandPass_.damping() * bandPass_.tick(input).band * level_.gain();
    }

private:
    CompanderLevel level_{0};
    StereoStateVariableFilter bandPass_;
};

} // namespace QV::DSP
