#pragma once

#include <cmath>
#include <numbers>

namespace QV::DSP {

/// Cosine and sine from a unit phasor that turns by a fixed angle per sample. In double precision its length holds
/// for far longer than any session.
class QuadratureOscillator {
public:
    /// Also turns it forwards again.
    void setFrequency(double hz, double sampleRate) {
        const double stepAngle = 2 * std::numbers::pi * hz / sampleRate;
        stepCos_ = std::cos(stepAngle);
        stepSin_ = std::sin(stepAngle);
    }

    void reverse() { stepSin_ = -stepSin_; }

    void restart(double phase = 0) {
        re_ = std::cos(phase);
        im_ = std::sin(phase);
    }

    void advance() {
        const double re = re_ * stepCos_ - im_ * stepSin_;
        im_ = re_ * stepSin_ + im_ * stepCos_;
        re_ = re;
    }

    float cosine() const { return static_cast<float>(re_); }
    float sine() const { return static_cast<float>(im_); }

private:
    double re_ = 1;
    double im_ = 0;
    double stepCos_ = 1;
    double stepSin_ = 0;
};

} // namespace QV::DSP
