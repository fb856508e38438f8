#pragma once

#include "dsp/StereoFrame.h"

#include <span>

namespace QV::DSP {

/// A smooth stereo clipper with unity gain for small signals that reaches 1 at an input of 3.657. Its curve is a line
/// plus four sines, weighted so that the slope is `steepness` * cos^8(pi u / 2). Each output is the curve's mean
/// between two inputs, taken from its antiderivative, which holds aliasing down without oversampling.
class SineShaper {
public:
    static constexpr float steepness = 128.0f / 35.0f;

    /// In place, four frames at a time.
    void process(std::span<StereoFrame> frames);

    StereoFrame process(StereoFrame frame) {
        process(std::span(&frame, 1));
        return frame;
    }

    /// The clipper without memory, and so without anti-aliasing.
    static StereoFrame clip(StereoFrame input);

private:
    // Of the previous frame: its scaled input, and the antiderivative there.
    StereoFrame u_;
    StereoFrame innerArea_;
    StereoFrame outerArea_;
};

} // namespace QV::DSP
