#pragma once

#include "dsp/blocks/Interpolation.h"
#include "dsp/cores/Vectors.h"
#include "dsp/line/SampleRing.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace QV::DSP {

enum class Interpolation { None, Linear, Cubic };

/// For each side, a write head and a read head that move together over the cells, at any number of cells per sample.
/// Samples travel in the first two lanes of a vector.
class TapeHeads {
public:
    explicit TapeHeads(StereoRing& ring);

    /// Restarts the ring. The heads will be at most `reach` cells apart, and the ring must hold `cellsFor(reach)`.
    void reset(int reach);
    static int cellsFor(int reach);
    /// The next write takes the tape to have moved evenly.
    void resetStepHistory();

    void setInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }

    /// Fills the cells crossed by the last move from the parabola through the last three samples.
    void write(Float4 samples) {
        const Float4 input = writeFilter_.tick(samples).low;
        const Float4 slope = (input - previousInput_) * inverseStep_;
        const Float4 square = (slope - previousSlope_) * inverseSpan_;
        const Float4 linear = slope + step_ * square;
        previousInput_ = input;
        previousSlope_ = slope;
        fill(tracks_[0], pick<0, 0, 0, 0>(input), pick<0, 0, 0, 0>(linear), pick<0, 0, 0, 0>(square));
        fill(tracks_[1], pick<1, 1, 1, 1>(input), pick<1, 1, 1, 1>(linear), pick<1, 1, 1, 1>(square));
    }

    /// Reads `distance` cells behind the write heads.
    Float4 read(double distance) {
        if (distance != distance_ || !antiAliasTuned_) tuneAntiAlias(distance);
        const Position left = tracks_[0].position - fixedDistance_;
        const Position right = tracks_[1].position - fixedDistance_;
        passCells(cellOf(left), cellOf(right));

        const auto& [y0, y1, y2, y3] = taps_;
        const Float4 t = __builtin_convertvector(Int4{fractionBitsOf(left), fractionBitsOf(right)}, Float4) * 0x1p-31f;
        if (interpolation_ == Interpolation::Cubic) return catmullRom(y0, y1, y2, y3, t);
        return interpolation_ == Interpolation::Linear ? y1 + t * (y2 - y1) : y1;
    }

    /// In cells per sample, above 0.
    void setSteps(double left, double right);

    void advance() {
        if (!stepsEven_) noteSteps();
        for (Track& track : tracks_)
            track.position += track.step;
    }

private:
    /// Cells in the upper half, and a fraction in the lower. Both it and its cell wrap around.
    using Position = std::uint64_t;
    using Cell = std::uint32_t;

    struct Track {
        SampleRing& tape;
        Position position = 0;
        Position step = 0;
        Cell written = 0; ///< The newest cell that holds a sample.
        Cell passed = 0;  ///< The cell of the last read.
    };

    static Position fixed(double cells) {
        return static_cast<Position>(static_cast<std::int64_t>(cells * 0x1p32 + 0.5));
    }
    static Cell cellOf(Position position) { return static_cast<Cell>(position >> 32); }
    static std::int32_t fractionBitsOf(Position position) {
        return static_cast<std::int32_t>(static_cast<Cell>(position) >> 1);
    }

    /// Four cells at a time. What falls beyond the head is overwritten before anything reads it.
    void fill(Track& track, Float4 constant, Float4 linear, Float4 square) const {
        const Cell newest = cellOf(track.position);
        Cell cell = track.written + 1;
        const auto ahead = static_cast<std::int64_t>((Position{cell} << 32) - track.position);
        Float4 t = static_cast<float>(ahead) * 0x1p-32f + Float4{0, 1, 2, 3};
        for (; static_cast<std::int32_t>(newest - cell) >= 0; cell += 4, t += 4) {
            const Float4 values = constant + t * (linear + t * square);
            if ((cell & mask_) + 3 <= mask_) [[likely]]
                storeFour(&track.tape[static_cast<int>(cell & mask_)], values);
            else
                storeAcrossEnd(track.tape, cell, values);
        }
        track.written = newest;
    }

    Float4 cellsAt(Cell left, Cell right) const {
        return Float4{tracks_[0].tape[static_cast<int>(left & mask_)],
                      tracks_[1].tape[static_cast<int>(right & mask_)]};
    }

    /// Low-passes the cells that have come within the interpolation's reach since the last read, into the taps.
    void passCells(Cell left, Cell right) {
        const Cell count = left - tracks_[0].passed;
        if (count == right - tracks_[1].passed && count <= mostCellsFiltered) {
            for (Cell back = count; back > 0; --back)
                taps_ = {taps_[1], taps_[2], taps_[3], antiAlias_.tick(cellsAt(left + 3 - back, right + 3 - back)).low};
        } else {
            passCellsUnevenly(left, right);
        }
        tracks_[0].passed = left;
        tracks_[1].passed = right;
    }

    void passCellsUnevenly(Cell left, Cell right);
    void storeAcrossEnd(SampleRing& tape, Cell cell, Float4 values) const;
    void noteSteps();
    void tuneAntiAlias(double distance);

    static constexpr int mostCellsFiltered = 15;

    std::array<Track, 2> tracks_;
    Cell mask_ = 0;
    Interpolation interpolation_ = Interpolation::Linear;
    bool stepsEven_ = false; ///< The next move is the same as the last two.
    bool antiAliasTuned_ = false;
    double distance_ = 0;
    Position fixedDistance_ = 0;

    Float4 nextStep_{};
    Float4 step_{}; ///< Of the last move; 0 before the first.
    Float4 inverseStep_{};
    Float4 inverseSpan_{}; ///< Of the last two moves.
    Float4 previousInput_{};
    Float4 previousSlope_{};
    StateVariableFilter4 writeFilter_;
    StateVariableFilter4 antiAlias_;
    std::array<Float4, 4> taps_{}; ///< The filtered cells from one before the read heads to two after.
};

} // namespace QV::DSP
