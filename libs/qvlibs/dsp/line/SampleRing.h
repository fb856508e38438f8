#pragma once

#include "dsp/AlignedFloatVector.h"

#include <algorithm>
#include <cstdint>

namespace QV::DSP {

/// One side of a delay line's memory, a power of two long and addressed by any index.
///
/// Erasing megabytes would not fit into an audio block, so the ring is emptied lazily: after `restart` the writer
/// begins at index 0 again, and readers say how far before that index they are going to look.
class SampleRing {
public:
    /// All cells are silent afterwards.
    void allocate(int size) {
        cells_ = AlignedFloatVector(size, 0.0f);
        mask_ = size - 1;
        silentCells_ = size;
    }

    void restart() {
        cells_[0] = 0;
        silentCells_ = 0;
    }

    /// Silences what is left from before the restart within `reach` cells behind the writer.
    void silenceBehind(std::int64_t writeIndex, std::int64_t reach) {
        const std::int64_t needed = std::min(reach, mask_) - writeIndex;
        if (needed <= silentCells_) return;
        std::fill(cells_.end() - needed, cells_.end() - silentCells_, 0.0f);
        silentCells_ = needed;
    }

    float& operator[](std::int64_t index) { return cells_[index & mask_]; }
    float operator[](std::int64_t index) const { return cells_[index & mask_]; }
    std::int64_t size() const { return mask_ + 1; }

    float linear(std::int64_t index, float fraction) const {
        const float here = (*this)[index];
        return here + fraction * ((*this)[index + 1] - here);
    }

    /// Catmull-Rom interpolation; looks one cell back and two ahead.
    float cubic(std::int64_t index, float t) const {
        const float y0 = (*this)[index - 1];
        const float y1 = (*this)[index];
        const float y2 = (*this)[index + 1];
        const float y3 = (*this)[index + 2];
        const float curve = y0 - 2.5f * y1 + 2 * y2 - 0.5f * y3;
        return y1 + t * (0.5f * (y2 - y0) + t * (curve + t * (1.5f * (y1 - y2) + 0.5f * (y3 - y0))));
    }

private:
    AlignedFloatVector cells_;
    std::int64_t mask_ = 0;
    std::int64_t silentCells_ = 0;
};

struct StereoRing {
    SampleRing left;
    SampleRing right;
};

/// A delay for each side, in samples.
struct StereoDelay {
    double left = 0;
    double right = 0;

    bool operator==(const StereoDelay&) const = default;
};

} // namespace QV::DSP
