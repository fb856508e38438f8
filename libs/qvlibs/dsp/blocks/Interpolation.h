#pragma once

namespace QV::DSP {

/// The Catmull-Rom curve through four evenly spaced samples, at `t` of the way from `y1` to `y2`.
template <typename Sample>
Sample catmullRom(Sample y0, Sample y1, Sample y2, Sample y3, Sample t) {
    const Sample slope = 0.5f * (y2 - y0);
    const Sample fall = y1 - y2;
    const Sample cubic = 1.5f * fall + 0.5f * (y3 - y0);
    return y1 + t * (slope + t * (t * cubic - (fall + slope + cubic)));
}

} // namespace QV::DSP
