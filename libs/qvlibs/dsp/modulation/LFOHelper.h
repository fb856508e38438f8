#pragma once

#include "dsp/modulation/SyncHelper.h"

#include <cmath>

namespace QV::DSP {

/// A sawtooth phase from -1 to 1 at the knob's rate. While synced and playing, it locks to the song position.
class LFOHelper final : public SyncHelper {
public:
    void setSync(bool on) override;
    void setSongPosition(double quarterNotes, bool playing) override;

    /// Spreads a jump to the song position over up to 5000 samples.
    void setSmoothCorrection(bool on) { smoothCorrection_ = on; }

    /// 0 to 1, that is up to half a cycle.
    void setPhaseOffset(double offset) { phaseOffset_ = offset; }

    /// Moves on by one sample and answers the new `outputPhase`.
    double advance() {
        if (correctionSteps_ > 0) correct();
        phase_ += phaseIncrement_;
        if (phase_ >= 1) wrap();
        return outputPhase();
    }

    double outputPhase() const {
        const double phase = phase_ + phaseOffset_;
        return phase > 1 ? phase - 2 : phase;
    }

private:
    void rateChanged() override;
    void correct();
    void wrap();

    double cyclesPerBeat_ = 0;
    double phase_ = 0;
    double phaseIncrement_ = 0;
    double phaseOffset_ = 0;
    double pendingCorrection_ = 0;
    int correctionSteps_ = 0;
    bool smoothCorrection_ = false;
};

} // namespace QV::DSP
