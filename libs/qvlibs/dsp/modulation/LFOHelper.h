#pragma once

#include "dsp/Vectors.h"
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

    /// As `count` calls of `advance`, handing each one's phase to `take`, with the phase in a register in between.
    template <typename Take>
    void advance(int count, Take take) {
        double phase = phase_;
        for (int step = 0; step < count; ++step) {
            if (correctionSteps_ > 0) [[unlikely]] {
                phase_ = phase;
                correct();
                phase = phase_;
            }
            phase += phaseIncrement_;
            if (phase >= 1) [[unlikely]] {
                phase_ = phase;
                wrap();
                phase = phase_;
            }
            take(outputPhase(phase));
        }
        phase_ = phase;
    }

    /// As `advance(count, take)` on both LFOs, in step: `take` gets their phases in the lanes of a `Double2`.
    template <typename Take>
    static void advance(LFOHelper& first, LFOHelper& second, int count, Take take) {
        const Double2 increments{first.phaseIncrement_, second.phaseIncrement_};
        const Double2 offsets{first.phaseOffset_, second.phaseOffset_};
        Double2 phases{first.phase_, second.phase_};
        const auto keep = [&] {
            first.phase_ = phases[0];
            second.phase_ = phases[1];
        };
        for (int step = 0; step < count; ++step) {
            if (first.correctionSteps_ > 0 || second.correctionSteps_ > 0) [[unlikely]] {
                keep();
                if (first.correctionSteps_ > 0) first.correct();
                if (second.correctionSteps_ > 0) second.correct();
                phases = Double2{first.phase_, second.phase_};
            }
            phases += increments;
            const auto wrapping = phases >= 1;
            if (wrapping[0] | wrapping[1]) [[unlikely]] {
                keep();
                if (wrapping[0]) first.wrap();
                if (wrapping[1]) second.wrap();
                phases = Double2{first.phase_, second.phase_};
            }
            const Double2 shifted = phases + offsets;
            take(shifted > 1 ? shifted - 2 : shifted);
        }
        keep();
    }

    double outputPhase() const { return outputPhase(phase_); }

    /// Whether this LFO steps from its phase, bit for bit, as `other` steps from its own. Then `takePhaseOf` stands for
    /// advancing it as far as `other` has gone since.
    bool stepsLike(const LFOHelper& other) const;
    void takePhaseOf(const LFOHelper& other) {
        phase_ = other.phase_;
        pendingCorrection_ = other.pendingCorrection_;
        correctionSteps_ = other.correctionSteps_;
    }

private:
    double outputPhase(double phase) const {
        phase += phaseOffset_;
        return phase > 1 ? phase - 2 : phase;
    }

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
