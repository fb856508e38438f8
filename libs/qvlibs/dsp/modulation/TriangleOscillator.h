#pragma once

namespace QV::DSP {

/// Moves between -1 and 1, so its steps add up to 4 in a cycle.
struct TriangleOscillator {
    float value = 0;
    float direction = 1;

    void advance(float step) {
        value += step * direction;
        if (value >= 1)
            *this = {1, -1};
        else if (value <= -1)
            *this = {-1, 1};
    }
};

} // namespace QV::DSP
