#pragma once

#include "dsp/modulation/QuadratureOscillator.h"

namespace QV::DSP {

/// The oscillators that all delay lines share to modulate their reading.
class LineModulation {
public:
    void setSineRate(double hz, double sampleRate) { sine_.setFrequency(hz, sampleRate); }
    void setTriangleRate(float hz, float sampleRate) { triangleStep_ = 4 * hz / sampleRate; }

    void restart() {
        sine_.restart();
        triangle_ = {0};
        quadratureTriangle_ = {1};
    }

    void advanceSine() { sine_.advance(); }

    void advanceTriangles() {
        triangle_.advance(triangleStep_);
        quadratureTriangle_.advance(triangleStep_);
    }

    float sine() const { return sine_.sine(); }
    float cosine() const { return sine_.cosine(); }
    float triangle() const { return triangle_.value; }
    float quadratureTriangle() const { return quadratureTriangle_.value; }

private:
    struct Triangle {
        float value;
        float direction = 1;

        void advance(float step) {
            value += step * direction;
            if (value >= 1)
                *this = {1, -1};
            else if (value <= -1)
                *this = {-1, 1};
        }
    };

    QuadratureOscillator sine_;
    Triangle triangle_{0};
    Triangle quadratureTriangle_{1};
    float triangleStep_ = 0;
};

} // namespace QV::DSP
