#pragma once

#include <cmath>
#include <numbers>

namespace QV::DSP {

/// The level detector of both halves of the Tape style's compander: a signal's level in dB, smoothed in dB.
class CompanderLevel {
public:
    explicit CompanderLevel(float db) : db_(db) {}

    void tune(float cornerHz, float sampleRate) {
        coefficient_ = std::exp(-2 * std::numbers::pi_v<float> * cornerHz / sampleRate);
    }

    void follow(float sample) {
        constexpr float floor = 1e-4f;
        const float db = 20 * std::numbers::log10e_v<float> * std::log(std::abs(sample) + floor);
        db_ = (db_ - db) * coefficient_ + db;
    }

    float db() const { return db_; }

private:
    float db_;
    float coefficient_ = 0;
};

} // namespace QV::DSP
