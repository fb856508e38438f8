#include "dsp/line/TapeHeads.h"

#include "dsp/HotPath.h"
#include "dsp/blocks/Interpolation.h"

#include <algorithm>
#include <bit>

namespace QV::DSP {

namespace {

constexpr int mostCellsFiltered = 15;
/// By the tape writer, for each side.
constexpr int cellsFilledAtOnce = 4;

/// The read heads are too far behind the write heads for their cells to be still in the nearer caches, and the
/// processor's own prefetching does not keep up with so many tapes at once. This many cells ahead is far enough at any
/// speed.
constexpr std::uint32_t prefetchedCells = 256;

/// How far behind the first cell that a waiting write fills the last position of a run's reading must lie: the reading
/// takes in cells up to two past it, and the write's cells start after the last one written.
constexpr int readsKeptBehindWrite = 4;

// Two heads side by side in the lanes of one vector: the first's left and right, then the second's.
Float4 joined(Float4 firsts, Float4 seconds) {
    return pick<0, 1, 4, 5>(firsts, seconds);
}
/// `old` with the first head's lanes of `pair`.
Float4 firstOf(Float4 pair, Float4 old) {
    return pick<0, 1, 6, 7>(pair, old);
}
/// `old` with the second head's lanes of `pair`.
Float4 secondOf(Float4 pair, Float4 old) {
    return pick<2, 3, 6, 7>(pair, old);
}

// Cells, their counts and their fractions side by side; and the halves of four positions.
using Lanes32 = std::uint32_t __attribute__((vector_size(16)));
using Halves = std::uint32_t __attribute__((vector_size(32)));

bool allZero(Lanes32 lanes) {
    const auto halves = std::bit_cast<std::array<std::uint64_t, 2>>(lanes);
    return (halves[0] | halves[1]) == 0;
}
/// Whether every lane holds the same.
bool allSame(Lanes32 lanes) {
    return allZero(lanes ^ __builtin_shufflevector(lanes, lanes, 0, 0, 0, 0));
}
/// Whether no lane is above `most`.
bool noneAbove(Lanes32 lanes, std::uint32_t most) {
    return allZero(std::bit_cast<Lanes32>(lanes > most));
}
std::int32_t mostOf(Int4 lanes) {
    return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}
std::int32_t leastOf(Int4 lanes) {
    return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3]));
}

/// Lanes `Left` and `Left + 1`, each four times: what the four cells that a side fills at once start from.
template <int Left>
Float8 spread(Float4 lanes) {
    constexpr int right = Left + 1;
    return __builtin_shufflevector(lanes, lanes, Left, Left, Left, Left, right, right, right, right);
}

inline void storeInRing(float* ring, std::uint32_t mask, std::uint32_t cell, Float4 values) {
    if ((cell & mask) + 3 <= mask) [[likely]]
        return store(ring + (cell & mask), values);
    for (std::uint32_t lane = 0; lane < 4; ++lane)
        ring[(cell + lane) & mask] = values[lane];
}

} // namespace

TapeHeads::TapeHeads(StereoRing& ring) : ring_(ring) {
    for (StateVariableFilter4* filter : {&writeFilter_, &reader_.antiAlias}) {
        filter->setDamping(1.4f);
        filter->setFrequencyScale(2);
    }
}

int TapeHeads::cellsFor(int reach) {
    constexpr int slack = 64;
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(reach + slack)));
}

void TapeHeads::reset(int reach) {
    const int size = cellsFor(reach);
    for (SampleRing* side : {&ring_.left, &ring_.right}) {
        side->restart(size);
        side->silenceEnd(reach + mostCellsFiltered);
    }
    tapes_ = {&ring_.left[0], &ring_.right[0]};
    mask_ = static_cast<Cell>(size - 1);
    steps_ = written_ = {};
    step_ = inverseStep_ = inverseSpan_ = previousInput_ = previousSlope_ = Float4{};
    writeFilter_.clearState();
    reader_ = {.antiAlias = reader_.antiAlias};
    reader_.antiAlias.clearState();
    distance_ = 0;
    keepsPace_ = antiAliasTuned_ = false;
}

void TapeHeads::resetStepHistory() {
    inverseSpan_ = 0.5f * inverseStep_;
}

void TapeHeads::setSteps(double left, double right) {
    const Pair<Position> steps{fixed(left), fixed(right)};
    keepsPace_ &= steps[0] == nextSteps_[0] && steps[1] == nextSteps_[1];
    nextSteps_ = steps;
    nextStep_ = pick<0, 1, 0, 1>(Float4{static_cast<float>(left), static_cast<float>(right)});
}

void TapeHeads::advance() {
    if (!keepsPace_) adoptSteps();
    reader_.writePositions[0] += steps_[0];
    reader_.writePositions[1] += steps_[1];
}

/// Slow tape has fewer cells than samples, so the write filter closes with it.
void TapeHeads::adoptSteps() {
    constexpr float highestCutoff = 0.9999999f;
    keepsPace_ = steps_[0] == nextSteps_[0] && steps_[1] == nextSteps_[1];
    steps_ = nextSteps_;
    inverseSpan_ = 1 / (nextStep_ + (step_ > 0 ? step_ : nextStep_));
    step_ = nextStep_;
    inverseStep_ = 1 / step_;
    const Float4 cutoff = 0.8f * step_;
    writeFilter_.setFrequencyFraction(cutoff < highestCutoff ? cutoff : highestCutoff);
    antiAliasTuned_ = false;
}

/// Fast tape has more cells than samples, so this filter closes as the read heads speed up.
void TapeHeads::tuneAntiAlias(double distance) {
    constexpr float fastest = 5;
    Float4 speed = magnitudeOf(static_cast<float>(distance_ - distance) + step_);
    speed = speed > 1 ? speed : 1;
    reader_.antiAlias.setFrequencyFraction(1 / (speed < fastest ? speed : fastest));
    antiAliasTuned_ = distance == distance_;
    distance_ = distance;
    fixedDistance_ = fixed(distance);
}

VANTREL_HOT_PATH void TapeHeads::write(std::span<const StereoFrame> frames) {
    writeFrames(frames, [](Float4 input) { return input; });
}

VANTREL_HOT_PATH void TapeHeads::write(std::span<const StereoFrame> frames, StereoFrame& lowPass, float coefficient) {
    Float4 state = lanesOf(lowPass);
    writeFrames(frames, [&state, coefficient](Float4 input) { return state = (state - input) * coefficient + input; });
    lowPass = frameOf(state);
}

/// With the state in locals, which the cells that it writes cannot alias.
template <typename Prepare>
void TapeHeads::writeFrames(std::span<const StereoFrame> frames, Prepare prepare) {
    StateVariableFilter4 filter = writeFilter_;
    Float4 previousInput = previousInput_;
    Float4 previousSlope = previousSlope_;
    const Float4 inverseStep = inverseStep_;
    const Float4 inverseSpan = inverseSpan_;
    const Float4 step = step_;
    const Tapes tapes{.sides = tapes_, .mask = mask_, .steps = steps_};
    Pair<Position> positions = written_;
    const auto writeAll = [&]<bool Careful>() {
        for (const StereoFrame& frame : frames) {
            const Float4 input = filter.tick(prepare(lanesOf(frame))).low;
            const Float4 slope = (input - previousInput) * inverseStep;
            const Float4 square = (slope - previousSlope) * inverseSpan;
            fill<Careful>(tapes, positions, {input, slope + step * square, square});
            previousInput = input;
            previousSlope = slope;
        }
    };
    if (needsCare(tapes, positions, frames.size()))
        writeAll.template operator()<true>();
    else
        writeAll.template operator()<false>();
    writeFilter_ = filter;
    previousInput_ = previousInput;
    previousSlope_ = previousSlope;
    written_ = positions;
}

VANTREL_HOT_PATH void TapeHeads::write(const LowPassed& first, const LowPassed& second) {
    TapeHeads& a = first.heads;
    TapeHeads& b = second.heads;
    const Tapes aTapes{.sides = a.tapes_, .mask = a.mask_, .steps = a.steps_};
    const Tapes bTapes{.sides = b.tapes_, .mask = b.mask_, .steps = b.steps_};
    if (first.frames.size() != second.frames.size() || needsCare(aTapes, a.written_, first.frames.size()) ||
        needsCare(bTapes, b.written_, second.frames.size())) {
        a.write(first.frames, first.lowPass, first.coefficient);
        b.write(second.frames, second.lowPass, second.coefficient);
        return;
    }
    const auto seconds = [](Float4 pair) { return pick<2, 3, 2, 3>(pair); };

    StateVariableFilter4 filter = a.writeFilter_.withLanesOf(b.writeFilter_, joined);
    Float4 lowPass = joined(lanesOf(first.lowPass), lanesOf(second.lowPass));
    const Float4 coefficient{first.coefficient, first.coefficient, second.coefficient, second.coefficient};
    Float4 previousInput = joined(a.previousInput_, b.previousInput_);
    Float4 previousSlope = joined(a.previousSlope_, b.previousSlope_);
    const Float4 inverseStep = joined(a.inverseStep_, b.inverseStep_);
    const Float4 inverseSpan = joined(a.inverseSpan_, b.inverseSpan_);
    const Float4 step = joined(a.step_, b.step_);
    Positions positions{a.written_[0], a.written_[1], b.written_[0], b.written_[1]};
    for (std::size_t frame = 0; frame < first.frames.size(); ++frame) {
        const Float4 frames = joined(lanesOf(first.frames[frame]), lanesOf(second.frames[frame]));
        lowPass = (lowPass - frames) * coefficient + frames;
        const Float4 input = filter.tick(lowPass).low;
        const Float4 slope = (input - previousInput) * inverseStep;
        const Float4 square = (slope - previousSlope) * inverseSpan;
        fillBoth(aTapes, bTapes, positions, {input, slope + step * square, square});
        previousInput = input;
        previousSlope = slope;
    }
    a.writeFilter_ = filter.withLanesOf(a.writeFilter_, firstOf);
    b.writeFilter_ = filter.withLanesOf(b.writeFilter_, secondOf);
    first.lowPass = frameOf(lowPass);
    second.lowPass = frameOf(seconds(lowPass));
    a.previousInput_ = firstOf(previousInput, a.previousInput_);
    b.previousInput_ = secondOf(previousInput, b.previousInput_);
    a.previousSlope_ = firstOf(previousSlope, a.previousSlope_);
    b.previousSlope_ = secondOf(previousSlope, b.previousSlope_);
    a.written_ = {positions[0], positions[1]};
    b.written_ = {positions[2], positions[3]};
}

/// A run reads up to two cells past where the read heads will be in `longestRun` moves, and the write fills from the
/// cell after the last one written.
bool TapeHeads::readsBehindNextWrite() const {
    for (int side = 0; side < 2; ++side) {
        const Position lastRead = reader_.writePositions[side] + steps_[side] * longestRun - fixedDistance_;
        if (static_cast<std::int64_t>(written_[side] - lastRead) <
            static_cast<std::int64_t>(fixed(readsKeptBehindWrite)))
            return false;
    }
    return true;
}

/// Whether a head may cross more than four cells in one of these frames, or the cells written may reach the end of the
/// ring.
bool TapeHeads::needsCare(const Tapes& tapes, Pair<Position> positions, std::size_t frames) {
    for (int side = 0; side < 2; ++side) {
        // A head that moves at most four cells a sample never crosses more than four in a frame.
        if (tapes.steps[side] > fixed(cellsFilledAtOnce)) return true;
        const Cell first = cellOf(positions[side]) + 1;
        const Cell last = cellOf(positions[side] + tapes.steps[side] * frames) + cellsFilledAtOnce;
        if ((first & tapes.mask) + (last - first) > tapes.mask) return true;
    }
    return false;
}

/// Four cells of each side at a time, both sides in one vector. What falls beyond a head is overwritten before anything
/// reads it.
template <bool Careful>
void TapeHeads::fill(const Tapes& tapes, Pair<Position>& positions, const Parabola& parabola) {
    const Cell mask = tapes.mask;
    const auto sides = [](Float4 lanes) { return __builtin_shufflevector(lanes, lanes, 0, 0, 0, 0, 1, 1, 1, 1); };
    const Float8 constant = sides(parabola.constant);
    const Float8 linear = sides(parabola.linear);
    const Float8 square = sides(parabola.square);

    Pair<Cell> cells{};
    Pair<float> aheads{};
    for (int side = 0; side < 2; ++side) {
        cells[side] = cellOf(positions[side]) + 1;
        positions[side] += tapes.steps[side];
        aheads[side] = static_cast<float>(static_cast<std::int64_t>((Position{cells[side]} << 32) - positions[side]));
    }
    const Float8 t =
        Float8{aheads[0], aheads[0], aheads[0], aheads[0], aheads[1], aheads[1], aheads[1], aheads[1]} * 0x1p-32f +
        Float8{0, 1, 2, 3, 0, 1, 2, 3};
    const Float8 values = constant + t * (linear + t * square);
    const Float4 left = __builtin_shufflevector(values, values, 0, 1, 2, 3);
    const Float4 right = __builtin_shufflevector(values, values, 4, 5, 6, 7);
    if constexpr (!Careful) {
        store(tapes.sides[0] + (cells[0] & mask), left);
        store(tapes.sides[1] + (cells[1] & mask), right);
        return;
    }
    storeInRing(tapes.sides[0], mask, cells[0], left);
    storeInRing(tapes.sides[1], mask, cells[1], right);

    // A head that moves more than four cells in a frame fills the rest side by side.
    const auto fillOn = [&](int side, Float4 sideT) {
        const auto ofSide = [side](Float4 lanes) {
            return side == 0 ? pick<0, 0, 0, 0>(lanes) : pick<1, 1, 1, 1>(lanes);
        };
        const Float4 sideConstant = ofSide(parabola.constant);
        const Float4 sideLinear = ofSide(parabola.linear);
        const Float4 sideSquare = ofSide(parabola.square);
        Cell cell = cells[side];
        while (static_cast<std::int32_t>(cellOf(positions[side]) - (cell += 4)) >= 0)
            [[unlikely]] {
                sideT += 4;
                storeInRing(tapes.sides[side], mask, cell, sideConstant + sideT * (sideLinear + sideT * sideSquare));
            }
    };
    fillOn(0, __builtin_shufflevector(t, t, 0, 1, 2, 3));
    fillOn(1, __builtin_shufflevector(t, t, 4, 5, 6, 7));
}

/// As `fill` without care for two heads, with the first's sides in the first two lanes and the second's in the others.
void TapeHeads::fillBoth(const Tapes& first, const Tapes& second, Positions& positions, const Parabola& parabola) {
    constexpr Position wholeCells = ~Position{0} << 32;
    const Cells cells = cellsOf(positions) + 1;
    const Cells offsets = cells & Cells{first.mask, first.mask, second.mask, second.mask};
    const Positions next = positions + Positions{first.steps[0], first.steps[1], second.steps[0], second.steps[1]};
    const Float4 aheads = nearestFloats((positions & wholeCells) + (Position{1} << 32) - next) * 0x1p-32f;
    positions = next;

    const auto fillHead = [&]<int Left>(const Tapes& tapes) {
        const Float8 t = spread<Left>(aheads) + Float8{0, 1, 2, 3, 0, 1, 2, 3};
        const Float8 values =
            spread<Left>(parabola.constant) + t * (spread<Left>(parabola.linear) + t * spread<Left>(parabola.square));
        store(tapes.sides[0] + offsets[Left], __builtin_shufflevector(values, values, 0, 1, 2, 3));
        store(tapes.sides[1] + offsets[Left + 1], __builtin_shufflevector(values, values, 4, 5, 6, 7));
    };
    fillHead.template operator()<0>(first);
    fillHead.template operator()<2>(second);
}

VANTREL_HOT_PATH StereoFrame TapeHeads::read(double distance) {
    if (distance != distance_ || !antiAliasTuned_) tuneAntiAlias(distance);
    return readWith(reader_);
}

/// As `readWith` and `advance` frame by frame, with the state in locals: nothing that a frame stores can then alias
/// it, and it stays in registers from frame to frame.
VANTREL_HOT_PATH void TapeHeads::readAhead(std::span<StereoFrame> frames) {
    readerBeforeRun_ = reader_;
    if (reachesRingEnd(frames.size())) return readRunOf<true>(frames);
    readRunOf<false>(frames);
}

template <bool NearEnd>
void TapeHeads::readRunOf(std::span<StereoFrame> frames) {
    switch (interpolation_) {
    case Interpolation::None: return readRun<Interpolation::None, NearEnd>(frames);
    case Interpolation::Linear: return readRun<Interpolation::Linear, NearEnd>(frames);
    case Interpolation::Cubic: return readRun<Interpolation::Cubic, NearEnd>(frames);
    }
}

/// Whether the cells that a run of this many frames filters cell by cell may reach the end of the ring.
bool TapeHeads::reachesRingEnd(std::size_t frames) const {
    for (int side = 0; side < 2; ++side) {
        const Position first = reader_.writePositions[side] - fixedDistance_;
        const Cell firstCell = cellOf(first) - mostCellsFiltered;
        const Cell lastCell = cellOf(first + steps_[side] * frames) + 2;
        if ((firstCell & mask_) + (lastCell - firstCell) > mask_) return true;
    }
    return false;
}

template <Interpolation Kind, bool NearEnd>
void TapeHeads::readRun(std::span<StereoFrame> frames) {
    const float* const leftTape = tapes_[0];
    const float* const rightTape = tapes_[1];
    const Cell mask = mask_;
    const Position distance = fixedDistance_;
    const Pair<Position> steps = steps_;
    const Fractions fractionSteps{fractionOf(steps[0]), fractionOf(steps[1])};

    // The read positions move on by the same steps as the write positions, and their lower halves with them.
    Pair<Position> positions{reader_.writePositions[0] - distance, reader_.writePositions[1] - distance};
    Fractions fractions{fractionOf(positions[0]), fractionOf(positions[1])};
    Pair<Cell> lastCells = reader_.cells;
    StateVariableFilter4 antiAlias = reader_.antiAlias;
    auto taps = reader_.taps;
    prefetchRun(reader_.writePositions, frames.size());
    for (StereoFrame& frame : frames) {
        const Pair<Cell> cells{cellOf(positions[0]), cellOf(positions[1])};
        const Cell count = cells[0] - lastCells[0];
        if (count == cells[1] - lastCells[1] && count <= mostCellsFiltered) [[likely]] {
            const float* const leftCells = leftTape + (cells[0] & mask);
            const float* const rightCells = rightTape + (cells[1] & mask);
            for (int offset = 3 - static_cast<int>(count); offset <= 2; ++offset) {
                const Float4 cell =
                    NearEnd ? Float4{leftTape[(cells[0] + offset) & mask], rightTape[(cells[1] + offset) & mask]}
                            : Float4{leftCells[offset], rightCells[offset]};
                taps = {taps[1], taps[2], taps[3], antiAlias.tick(cell).low};
            }
        } else {
            Reader reader{.cells = lastCells, .antiAlias = antiAlias, .taps = taps};
            passCellsUnevenly(reader, cells);
            antiAlias = reader.antiAlias;
            taps = reader.taps;
        }
        lastCells = cells;
        frame = frameOf(interpolate<Kind>(taps, asFraction(fractions)));
        positions[0] += steps[0];
        positions[1] += steps[1];
        fractions += fractionSteps;
    }
    reader_ = {.writePositions = {positions[0] + distance, positions[1] + distance},
               .cells = lastCells,
               .antiAlias = antiAlias,
               .taps = taps};
}

VANTREL_HOT_PATH void TapeHeads::readAhead(TapeHeads& first, std::span<StereoFrame> firstFrames, TapeHeads& second,
                                           std::span<StereoFrame> secondFrames) {
    const std::size_t frames = firstFrames.size();
    if (first.interpolation_ != second.interpolation_ || secondFrames.size() != frames ||
        first.reachesRingEnd(frames) || second.reachesRingEnd(frames)) {
        first.readAhead(firstFrames);
        second.readAhead(secondFrames);
        return;
    }
    first.readerBeforeRun_ = first.reader_;
    second.readerBeforeRun_ = second.reader_;
    switch (first.interpolation_) {
    case Interpolation::None: return readPairedRun<Interpolation::None>(first, firstFrames, second, secondFrames);
    case Interpolation::Linear: return readPairedRun<Interpolation::Linear>(first, firstFrames, second, secondFrames);
    case Interpolation::Cubic: return readPairedRun<Interpolation::Cubic>(first, firstFrames, second, secondFrames);
    }
}

/// As `readRun` for each head, with the first head's sides in the first two lanes and the second's in the other two.
/// Every lane is worked out on its own, so this gives what reading each head alone would.
template <Interpolation Kind>
void TapeHeads::readPairedRun(TapeHeads& first, std::span<StereoFrame> firstFrames, TapeHeads& second,
                              std::span<StereoFrame> secondFrames) {
    const std::array<const float*, 4> tapes{first.tapes_[0], first.tapes_[1], second.tapes_[0], second.tapes_[1]};
    const Cells masks{first.mask_, first.mask_, second.mask_, second.mask_};
    const Positions distances{first.fixedDistance_, first.fixedDistance_, second.fixedDistance_, second.fixedDistance_};
    const Positions steps{first.steps_[0], first.steps_[1], second.steps_[0], second.steps_[1]};

    Reader& a = first.reader_;
    Reader& b = second.reader_;
    Positions positions =
        Positions{a.writePositions[0], a.writePositions[1], b.writePositions[0], b.writePositions[1]} - distances;
    Cells lastCells{a.cells[0], a.cells[1], b.cells[0], b.cells[1]};
    StateVariableFilter4 antiAlias = a.antiAlias.withLanesOf(b.antiAlias, joined);
    std::array<Float4, 4> taps{};
    for (int tap = 0; tap < 4; ++tap)
        taps[tap] = joined(a.taps[tap], b.taps[tap]);
    first.prefetchRun(a.writePositions, firstFrames.size());
    second.prefetchRun(b.writePositions, firstFrames.size());

    for (std::size_t frame = 0; frame < firstFrames.size(); ++frame) {
        const Cells cells = cellsOf(positions);
        const Cells counts = cells - lastCells;
        const Cells offsets = cells & masks;
        const std::array<const float*, 4> near{tapes[0] + offsets[0], tapes[1] + offsets[1], tapes[2] + offsets[2],
                                               tapes[3] + offsets[3]};
        const auto cellsAt = [&near](int offset) {
            return Float4{near[0][offset], near[1][offset], near[2][offset], near[3][offset]};
        };
        const Cell count = counts[0];
        const auto signedCounts = std::bit_cast<Int4>(counts);
        // As `passCellsUnevenly`, which this is when no head goes backwards or passes too many cells.
        const auto passUnevenly = [&](int most) {
            for (int back = most; back > 0; --back) {
                const Int4 moves = signedCounts >= back;
                const Float4 newest = antiAlias.tickWhere(moves, cellsAt(3 - back)).low;
                taps = {moves ? taps[1] : taps[0], moves ? taps[2] : taps[1], moves ? taps[3] : taps[2],
                        moves ? newest : taps[3]};
            }
        };
        if (noneAbove(counts, 2)) [[likely]] {
            // Slow heads tick the filter twice a frame wherever they move: that costs less than the branches that
            // would tick it as often as they pass cells, which the processor cannot foresee.
            passUnevenly(2);
        } else if (allSame(counts) && count <= mostCellsFiltered) {
            for (int offset = 3 - static_cast<int>(count); offset <= 2; ++offset)
                taps = {taps[1], taps[2], taps[3], antiAlias.tick(cellsAt(offset)).low};
        } else if (leastOf(signedCounts) >= 0 && mostOf(signedCounts) <= mostCellsFiltered) {
            passUnevenly(mostOf(signedCounts));
        } else {
            // Each head alone, as `readRun` does it.
            std::array<Reader, 2> alone{};
            alone[0].cells = {lastCells[0], lastCells[1]};
            alone[1].cells = {lastCells[2], lastCells[3]};
            alone[0].antiAlias = antiAlias.withLanesOf(a.antiAlias, firstOf);
            alone[1].antiAlias = antiAlias.withLanesOf(b.antiAlias, secondOf);
            for (int tap = 0; tap < 4; ++tap) {
                alone[0].taps[tap] = firstOf(taps[tap], a.taps[tap]);
                alone[1].taps[tap] = secondOf(taps[tap], b.taps[tap]);
            }
            first.passCellsUnevenly(alone[0], {cells[0], cells[1]});
            second.passCellsUnevenly(alone[1], {cells[2], cells[3]});
            antiAlias = alone[0].antiAlias.withLanesOf(alone[1].antiAlias, joined);
            for (int tap = 0; tap < 4; ++tap)
                taps[tap] = joined(alone[0].taps[tap], alone[1].taps[tap]);
        }
        lastCells = cells;
        const Float4 output = interpolate<Kind>(taps, asFraction(fractionsOf(positions)));
        firstFrames[frame] = frameOf(output);
        secondFrames[frame] = {output[2], output[3]};
        positions += steps;
    }

    for (int tap = 0; tap < 4; ++tap) {
        a.taps[tap] = firstOf(taps[tap], a.taps[tap]);
        b.taps[tap] = secondOf(taps[tap], b.taps[tap]);
    }
    a.antiAlias = antiAlias.withLanesOf(a.antiAlias, firstOf);
    b.antiAlias = antiAlias.withLanesOf(b.antiAlias, secondOf);
    positions += distances;
    a.writePositions = {positions[0], positions[1]};
    b.writePositions = {positions[2], positions[3]};
    a.cells = {lastCells[0], lastCells[1]};
    b.cells = {lastCells[2], lastCells[3]};
}

/// The cache lines that the read heads will reach in a run, as far ahead as frame by frame, once for the run.
void TapeHeads::prefetchRun(Pair<Position> writePositions, std::size_t frames) const {
    constexpr Cell cellsPerLine = 64 / sizeof(float);
    for (int side = 0; side < 2; ++side) {
        const Position first = writePositions[side] - fixedDistance_;
        const Cell firstCell = cellOf(first) + prefetchedCells;
        const Cell lastCell = cellOf(first + steps_[side] * (std::max<std::size_t>(frames, 1) - 1)) + prefetchedCells;
        for (Cell cell = firstCell & ~(cellsPerLine - 1); static_cast<std::int32_t>(lastCell - cell) >= 0;
             cell += cellsPerLine)
            __builtin_prefetch(&tapes_[side][cell & mask_]);
    }
}

TapeHeads::Cells TapeHeads::cellsOf(Positions positions) {
    const auto halves = std::bit_cast<Halves>(positions);
    return __builtin_shufflevector(halves, halves, 1, 3, 5, 7);
}

TapeHeads::Fractions TapeHeads::fractionsOf(Positions positions) {
    const auto halves = std::bit_cast<Halves>(positions);
    return __builtin_shufflevector(halves, halves, 0, 2, 4, 6);
}

Float4 TapeHeads::nearestFloats(Positions lanes) {
    // Added to the bits of 1.5 * 2^52, a whole number within 2^51 of 0 is that double's distance from it. Each lane
    // then rounds once, from the exact double, as it would from the whole number itself.
    using Doubles = double __attribute__((vector_size(32)));
    constexpr double shifted = 0x1.8p52;
    const auto doubles = std::bit_cast<Doubles>(lanes + std::bit_cast<std::uint64_t>(shifted)) - shifted;
    return __builtin_convertvector(doubles, Float4);
}

Float4 TapeHeads::fractionsOf(Position left, Position right) {
    return asFraction(Fractions{fractionOf(left), fractionOf(right)});
}

/// The way from each cell to the next, from 0 to 1.
Float4 TapeHeads::asFraction(Fractions fractions) {
    return __builtin_convertvector(std::bit_cast<Int4>(fractions >> 1), Float4) * 0x1p-31f;
}

template <Interpolation Kind>
Float4 TapeHeads::interpolate(const std::array<Float4, 4>& taps, Float4 t) {
    const auto& [y0, y1, y2, y3] = taps;
    if constexpr (Kind == Interpolation::Cubic) return catmullRom(y0, y1, y2, y3, t);
    if constexpr (Kind == Interpolation::Linear) return y1 + t * (y2 - y1);
    return y1;
}

StereoFrame TapeHeads::readWith(Reader& reader) const {
    const Position left = reader.writePositions[0] - fixedDistance_;
    const Position right = reader.writePositions[1] - fixedDistance_;
    passCells(reader, {cellOf(left), cellOf(right)});

    const Float4 t = fractionsOf(left, right);
    switch (interpolation_) {
    case Interpolation::None: return frameOf(interpolate<Interpolation::None>(reader.taps, t));
    case Interpolation::Linear: return frameOf(interpolate<Interpolation::Linear>(reader.taps, t));
    case Interpolation::Cubic: break;
    }
    return frameOf(interpolate<Interpolation::Cubic>(reader.taps, t));
}

/// Low-passes the cells that have come within the interpolation's reach since the last read, into the taps.
void TapeHeads::passCells(Reader& reader, Pair<Cell> cells) const {
    for (int side = 0; side < 2; ++side)
        __builtin_prefetch(&tapes_[side][(cells[side] + prefetchedCells) & mask_]);
    auto& taps = reader.taps;
    const Cell count = cells[0] - reader.cells[0];
    if (count == cells[1] - reader.cells[1] && count <= mostCellsFiltered) [[likely]] {
        for (int offset = 3 - static_cast<int>(count); offset <= 2; ++offset)
            taps = {taps[1], taps[2], taps[3], reader.antiAlias.tick(cellsAt(cells, offset)).low};
    } else {
        passCellsUnevenly(reader, cells);
    }
    reader.cells = cells;
}

void TapeHeads::passCellsUnevenly(Reader& reader, Pair<Cell> cells) const {
    const auto countOf = [&](int side) {
        return std::min(static_cast<std::int32_t>(cells[side] - reader.cells[side]), mostCellsFiltered);
    };
    auto& taps = reader.taps;
    const Int4 counts{countOf(0), countOf(1)};
    for (int back = std::max(counts[0], counts[1]); back > 0; --back) {
        const Int4 moves = counts >= back;
        const Float4 newest = reader.antiAlias.tickWhere(moves, cellsAt(cells, 3 - back)).low;
        taps = {moves ? taps[1] : taps[0], moves ? taps[2] : taps[1], moves ? taps[3] : taps[2],
                moves ? newest : taps[3]};
    }

    // A head goes backwards only when the distance leaps; it then finds its cells as they were written.
    if (counts[0] >= 0 && counts[1] >= 0) return;
    for (int tap = 0; tap < 4; ++tap)
        taps[tap] = counts < 0 ? cellsAt(cells, tap - 1) : taps[tap];
}

Float4 TapeHeads::cellsAt(Pair<Cell> cells, int offset) const {
    return Float4{tapes_[0][(cells[0] + offset) & mask_], tapes_[1][(cells[1] + offset) & mask_]};
}

} // namespace QV::DSP
