#pragma once

#include "dsp/Vectors.h"
#include "dsp/tables/DbToGain.h"

#include <cmath>
#include <numbers>

namespace QV::DSP {

/// The level detector of both halves of the Tape style's compander: a signal's level in dB, smoothed in dB.
class CompanderLevel {
public:
    explicit CompanderLevel(float db) : db_{db, db} {}

    void tune(float cornerHz, float sampleRate) {
        coefficient_ = std::exp(-2 * std::numbers::pi_v<float> * cornerHz / sampleRate);
    }

    void follow(StereoFrame frame) {
        constexpr float floor = 1e-4f;
        const StereoFrame db =
            20 * std::numbers::log10e_v<float> * frameOf(logarithmOf(magnitudeOf(lanesOf(frame)) + floor));
        db_ = (db_ - db) * coefficient_ + db;
    }

    StereoFrame gain() const { return eachSide(dbToGain, db_); }
    StereoFrame inverseGain() const { return eachSide(dbToGain, db_ * -1); }

private:
    StereoFrame db_;
    float coefficient_ = 0;
};

} // namespace QV::DSP
