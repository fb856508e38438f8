#pragma once

#include "dsp/Vectors.h"
#include "dsp/line/SampleRing.h"

#include <array>
#include <cstdint>
#include <span>

namespace QV::DSP {

enum class Interpolation { None, Linear, Cubic };

/// For each side, a write head and a read head that move together over the cells, at any number of cells per sample.
/// While their pace holds they can work in runs, which gives the same result for far less.
class TapeHeads {
public:
    static constexpr std::size_t longestRun = 16;

    explicit TapeHeads(StereoRing& ring);

    /// Restarts the ring. The heads will be at most `reach` cells apart, and the ring must hold `cellsFor(reach)`.
    void reset(int reach);
    static int cellsFor(int reach);
    /// The next write takes the tape to have moved evenly.
    void resetStepHistory();

    void setInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }
    /// In cells per sample, above 0.
    void setSteps(double left, double right);
    /// Whether the next move will be like the last two.
    bool keepsPace() const { return keepsPace_; }

    /// Takes one frame for each move since the last write; the pace must not have changed in between. The cells that
    /// a move crossed are filled from the parabola through the last three frames.
    void write(std::span<const StereoFrame> frames);
    /// As `write`, with the frames low-passed by one pole first: `lowPass` becomes
    /// `(lowPass - frame) * coefficient + frame`, which is then written.
    void write(std::span<const StereoFrame> frames, StereoFrame& lowPass, float coefficient);
    struct LowPassed {
        TapeHeads& heads;
        std::span<const StereoFrame> frames;
        StereoFrame& lowPass;
        float coefficient;
    };
    /// As that `write` for each: where the two take as many frames, their four sides share the lanes of one filter.
    static void write(const LowPassed& first, const LowPassed& second);
    /// Whether a run read now stays behind every cell that the next `write` fills, so that it may wait until after.
    bool readsBehindNextWrite() const;

    /// Reads `distance` cells behind the write heads.
    StereoFrame read(double distance);
    void advance();

    /// Whether `readAhead` would do the same as `read` and `advance` for each frame.
    bool canReadAhead(double distance) const { return keepsPace_ && antiAliasTuned_ && distance == distance_; }
    void readAhead(std::span<StereoFrame> frames);
    /// As `readAhead` for each, for two heads that can both read ahead: their four sides share the lanes of one filter
    /// wherever they pass as many cells in a frame.
    static void readAhead(TapeHeads& first, std::span<StereoFrame> firstFrames, TapeHeads& second,
                          std::span<StereoFrame> secondFrames);
    /// Undoes the last `readAhead`.
    void rewind() { reader_ = readerBeforeRun_; }

private:
    /// Cells in the upper half, and a fraction in the lower. Both it and its cell wrap around.
    using Position = std::uint64_t;
    using Cell = std::uint32_t;
    template <typename T>
    using Pair = std::array<T, 2>;

    struct Reader {
        Pair<Position> writePositions{};
        Pair<Cell> cells{}; ///< Of the last read.
        StateVariableFilter4 antiAlias;
        std::array<Float4, 4> taps{}; ///< The filtered cells from one before the read heads to two after.
    };

    /// For both sides, over the distance ahead of the write heads.
    struct Parabola {
        Float4 constant;
        Float4 linear;
        Float4 square;
    };

    /// What the writer needs of the heads, copied so that the cells it writes cannot alias it.
    struct Tapes {
        Pair<float*> sides;
        Cell mask;
        Pair<Position> steps;
    };

    static Position fixed(double cells) { return static_cast<std::int64_t>(cells * 0x1p32 + 0.5); }
    static Cell cellOf(Position position) { return static_cast<Cell>(position >> 32); }
    /// The lower half of a position, which wraps around as the position moves on: lanes of these can move with it.
    using Fractions = std::uint32_t __attribute__((vector_size(16)));
    static std::uint32_t fractionOf(Position position) { return static_cast<std::uint32_t>(position); }
    /// The positions of four sides, which move on in one instruction, and their cells and fractions in lanes.
    using Positions = std::uint64_t __attribute__((vector_size(32)));
    using Cells = std::uint32_t __attribute__((vector_size(16)));
    static Cells cellsOf(Positions positions);
    static Fractions fractionsOf(Positions positions);
    /// Each lane as the nearest float, as a scalar conversion rounds it: the lanes lie within 2^51 of 0.
    static Float4 nearestFloats(Positions lanes);

    template <typename Prepare>
    void writeFrames(std::span<const StereoFrame> frames, Prepare prepare);
    void adoptSteps();
    void tuneAntiAlias(double distance);
    static bool needsCare(const Tapes& tapes, Pair<Position> positions, std::size_t frames);
    template <bool Careful>
    static void fill(const Tapes& tapes, Pair<Position>& positions, const Parabola& parabola);
    static void fillBoth(const Tapes& first, const Tapes& second, Positions& positions, const Parabola& parabola);
    StereoFrame readWith(Reader& reader) const;
    bool reachesRingEnd(std::size_t frames) const;
    template <bool NearEnd>
    void readRunOf(std::span<StereoFrame> frames);
    template <Interpolation Kind, bool NearEnd>
    void readRun(std::span<StereoFrame> frames);
    template <Interpolation Kind>
    static void readPairedRun(TapeHeads& first, std::span<StereoFrame> firstFrames, TapeHeads& second,
                              std::span<StereoFrame> secondFrames);
    void prefetchRun(Pair<Position> writePositions, std::size_t frames) const;
    static Float4 fractionsOf(Position left, Position right);
    static Float4 asFraction(Fractions fractions);
    template <Interpolation Kind>
    static Float4 interpolate(const std::array<Float4, 4>& taps, Float4 t);
    void passCells(Reader& reader, Pair<Cell> cells) const;
    void passCellsUnevenly(Reader& reader, Pair<Cell> cells) const;
    Float4 cellsAt(Pair<Cell> cells, int offset) const;

    StereoRing& ring_;
    Pair<float*> tapes_{};
    Cell mask_ = 0;
    Interpolation interpolation_ = Interpolation::Linear;
    bool keepsPace_ = false;
    bool antiAliasTuned_ = false;
    double distance_ = 0;
    Position fixedDistance_ = 0;
    Pair<Position> steps_{};
    Pair<Position> nextSteps_{};
    Pair<Position> written_{}; ///< Where the newest frame went.

    // Left and right are the first two lanes.
    Float4 nextStep_{};
    Float4 step_{}; ///< Of the last move; 0 before the first.
    Float4 inverseStep_{};
    Float4 inverseSpan_{}; ///< Of the last two moves.
    Float4 previousInput_{};
    Float4 previousSlope_{};
    StateVariableFilter4 writeFilter_;
    Reader reader_;
    Reader readerBeforeRun_;
};

} // namespace QV::DSP
