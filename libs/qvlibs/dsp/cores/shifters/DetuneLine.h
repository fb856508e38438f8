#pragma once

#include "dsp/AlignedFloatVector.h"

namespace QV::DSP {

/// A ring that is read at a speed of its own. Before reader and writer meet, it cross-fades to a second read point and
/// goes on from there.
class DetuneLine {
public:
    void prepare(float sampleRate);
    void release() { ring_ = AlignedFloatVector(); }

    /// Silences the ring and puts the reader half of it behind the writer.
    void reset();

    /// `speed` is the pitch ratio, between 0.5 and 2.
    float process(float input, float speed);

private:
    float read(std::size_t index, float fraction) const;

    AlignedFloatVector ring_;
    std::size_t crossfadeLength_ = 0;
    std::size_t writePos_ = 0;
    float readPos_ = 0;
};

} // namespace QV::DSP
