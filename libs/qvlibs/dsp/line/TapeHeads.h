#pragma once

#include "dsp/blocks/Interpolation.h"
#include "dsp/cores/Vectors.h"
#include "dsp/line/SampleRing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace QV::DSP {

enum class Interpolation { None, Linear, Cubic };

/// For each side, a write head and a read head that move together over the cells, at any number of cells per sample.
class TapeHeads {
public:
    static constexpr std::size_t mostFramesPerWrite = 16;

    explicit TapeHeads(StereoRing& ring);

    /// Restarts the ring. The heads will be at most `reach` cells apart, and the ring must hold `cellsFor(reach)`.
    void reset(int reach);
    static int cellsFor(int reach);
    /// The next write takes the tape to have moved evenly.
    void resetStepHistory();

    void setInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }

    /// Takes one frame for each move since the last write; the pace must not have changed in between. The cells that a
    /// move crossed are filled from the parabola through the last three frames.
    void write(std::span<const StereoFrame> frames);

    /// Reads `distance` cells behind the write heads.
    StereoFrame read(double distance) {
        if (distance != distance_ || !antiAliasTuned_) tuneAntiAlias(distance);
        const Position left = tracks_[0].position - fixedDistance_;
        const Position right = tracks_[1].position - fixedDistance_;
        passCells(cellOf(left), cellOf(right));

        const auto& [y0, y1, y2, y3] = taps_;
        const Float4 t = __builtin_convertvector(Int4{fractionBitsOf(left), fractionBitsOf(right)}, Float4) * 0x1p-31f;
        if (interpolation_ == Interpolation::Cubic) return frameOf(catmullRom(y0, y1, y2, y3, t));
        return frameOf(interpolation_ == Interpolation::Linear ? y1 + t * (y2 - y1) : y1);
    }

    /// In cells per sample, above 0.
    void setSteps(double left, double right);

    /// Whether the next move will be like the last two.
    bool keepsPace() const { return keepsPace_; }

    void advance() {
        if (!keepsPace_) adoptSteps();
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
        Position written = 0; ///< Where the newest frame was written.
        Position step = 0;
        Position nextStep = 0;
        Cell passed = 0; ///< The cell of the last read.
    };

    /// For both sides, over the distance ahead of the write heads.
    struct Parabola {
        Float4 constant;
        Float4 linear;
        Float4 square;
    };

    static Position fixed(double cells) {
        return static_cast<Position>(static_cast<std::int64_t>(cells * 0x1p32 + 0.5));
    }
    static Cell cellOf(Position position) { return static_cast<Cell>(position >> 32); }
    static std::int32_t fractionBitsOf(Position position) {
        return static_cast<std::int32_t>(static_cast<Cell>(position) >> 1);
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
    template <int Side>
    void fill(std::span<const Parabola> parabolas);
    void adoptSteps();
    void tuneAntiAlias(double distance);

    static constexpr int mostCellsFiltered = 15;

    std::array<Track, 2> tracks_;
    Cell mask_ = 0;
    Interpolation interpolation_ = Interpolation::Linear;
    bool keepsPace_ = false;
    bool antiAliasTuned_ = false;
    double distance_ = 0;
    Position fixedDistance_ = 0;

    // Left and right are the first two lanes.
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
