/*
 * Holds a sine oscillator and two triangles that are advanced separately from being read, so lines
 * reading between two advances get the same values.
 */
#pragma once

#include "dsp/modulation/QuadratureOscillator.h"
#include "dsp/modulation/TriangleOscillator.h"

namespace QV::DSP {

/// The oscillators that all delay lines share to modulate their reading.
class LineModulation {
public:
    void setSineRate(double hz, double sampleRate) { sine_.setFrequency(hz, sampleRate); }
    // The steps of one cycle add up to 4: 1 Hz at 48000 Hz gives 1/12000 a sample.
    void setTriangleRate(float hz, float sampleRate) { triangleStep_ = 4 * hz / sampleRate; }

    void restart() {
        sine_.restart();
        // Back to the constructed values, while the step is kept.
        triangle_ = {0};
        quadratureTriangle_ = {1};
    }

    void advanceSine() { sine_.advance(); }

    void advanceTriangles() {
        // One step for both keeps their offset.
        triangle_.advance(triangleStep_);
        quadratureTriangle_.advance(triangleStep_);
    }

    float sine() const { return sine_.sine(); }
    float cosine() const { return sine_.cosine(); }
    float triangle() const { return triangle_.value; }
    float quadratureTriangle() const { return quadratureTriangle_.value; }

private:
    QuadratureOscillator sine_;
    TriangleOscillator triangle_{0};
    TriangleOscillator quadratureTriangle_{1};
    float triangleStep_ = 0;
};

} // namespace QV::DSP
