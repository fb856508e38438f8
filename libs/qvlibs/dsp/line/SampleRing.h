#pragma once

#include "platform/os/Memory.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>

namespace QV::DSP {

/// One side of a delay line's memory.
///
/// Erasing megabytes would not fit into an audio block, so the ring is emptied lazily: after `restart` the writer
/// begins at cell 0 again, and readers say how far before that cell they are going to look.
class SampleRing {
public:
    /// Keeps the memory it has if that is enough, else takes `spare` cells more than it needs. `restart` must follow.
    void reserve(int cells, int spare) {
        needed_ = cells;
        if (cells <= capacity_) return;
        const auto bytes = static_cast<std::size_t>(cells + spare + lookAheadCells) * sizeof(float);
        cells_.reset(static_cast<float*>(::operator new(bytes, cacheLine)));
        capacity_ = cells + spare;
    }

    /// Has the system provide the memory now, rather than page by page while the ring is played. Silences the ring.
    void commit() {
        PLATFORM::populatePages(cells_.get(), needed_ * sizeof(float));
        std::fill_n(cells_.get(), needed_, 0.0f);
    }

    /// `size` is at most what was reserved.
    void restart(int size) {
        size_ = size;
        cells_[0] = 0;
        silentCells_ = 0;
    }

    /// Silences the last `cells` cells, as far as that has not been done since the restart.
    void silenceEnd(int cells) {
        if (cells <= silentCells_) return;
        std::fill(&cells_[size_ - cells], &cells_[0] + (size_ - silentCells_), 0.0f);
        silentCells_ = cells;
    }

    float& operator[](int cell) { return cells_[cell]; }
    float operator[](int cell) const { return cells_[cell]; }

    /// A long ring's cells are in none of the nearer caches when the writer comes back to them, nor when a reader far
    /// behind it reaches them, and the processor's own prefetching does not keep up with many rings at once: the writer
    /// and such a reader ask for the cell this far ahead early.
    static constexpr int lookAheadCells = 64;
    /// Up to `lookAheadCells` past the end.
    void prefetch(int cell) const { __builtin_prefetch(&cells_[cell]); }
    void prefetchForWrite(int cell) const { __builtin_prefetch(&cells_[cell], 1); }

private:
    static constexpr std::align_val_t cacheLine{64};

    struct Release {
        void operator()(float* cells) const { ::operator delete(cells, cacheLine); }
    };

    /// On a cache line. Unlike `AlignedFloatVector` it leaves the pages to the system until they are touched.
    std::unique_ptr<float[], Release> cells_;
    int size_ = 0;
    int capacity_ = 0;
    int silentCells_ = 0;
    int needed_ = 0;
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
