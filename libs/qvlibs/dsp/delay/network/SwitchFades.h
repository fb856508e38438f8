#pragma once

#include "dsp/blocks/LinearRamp.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace QV::DSP {

/// The settings that change the delay's structure rather than a value.
enum class Switch { Routing, ModulationMode, Style, VintageQuality, TapeType, ModulationOnDry, InLoopFlags };

/// One fade per switch. A running core dips the whole signal, makes the change in silence and comes back up.
class SwitchFades {
public:
    void prepare(float sampleRate, int blockSize) {
        for (std::size_t i = 0; i < fades_.size(); ++i) {
            const bool quick = Switch(i) == Switch::VintageQuality || Switch(i) == Switch::TapeType;
            fades_[i].ramp.prepare(sampleRate, blockSize, quick ? 0.008f : 0.025f);
        }
    }

    /// Silent now, and rising from the next control tick.
    void fadeIn() {
        for (Fade& fade : fades_) {
            fade.ramp.clear();
            fade.ramp.request(0, 1);
        }
    }

    /// The switch lands once its fade has reached silence.
    void dip(Switch which) {
        markPending(which);
        fadeOf(which).ramp.request(0, 0);
    }

    /// After `jumpToRequested`, a pending switch lands with the next sample.
    void markPending(Switch which) { fadeOf(which).pending = true; }

    void jumpToRequested() {
        for (Fade& fade : fades_)
            fade.ramp.jumpToRequested();
    }

    void tick() {
        for (Fade& fade : fades_)
            fade.ramp.tick();
    }

    /// One sample. Calls `land` with each switch whose moment has come, and answers whether any fade is under way.
    template <typename Land>
    bool advance(Land land) {
        bool moving = false;
        gain_ = 1;
        for (std::size_t i = 0; i < fades_.size(); ++i) {
            Fade& fade = fades_[i];
            fade.ramp.advance();
            if (fade.pending && fade.hasLanded()) {
                fade.pending = false;
                land(Switch(i));
                fade.ramp.request(0, 1);
            }
            moving |= fade.ramp.isRamping();
            gain_ *= fade.ramp[0];
        }
        return moving;
    }

    /// Whether no switch can land before the next request.
    bool isSettled() const {
        return std::ranges::none_of(fades_, [](const Fade& fade) { return fade.pending; });
    }

    /// The product of all fades, as of the last sample.
    float gain() const { return gain_; }

private:
    struct Fade {
        LinearRamp<1> ramp;
        bool pending = false;

        /// The ramp reports a landing for one control block only, and that block may have held no sample.
        bool hasLanded() const { return ramp.hasLanded() || (ramp.state() == RampState::Idle && ramp[0] == 0); }
    };

    Fade& fadeOf(Switch which) { return fades_[static_cast<std::size_t>(which)]; }

    float gain_ = 0;
    std::array<Fade, 7> fades_;
};

} // namespace QV::DSP
