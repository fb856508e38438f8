#include "dsp/line/TapeHeads.h"

#include <bit>
#include <utility>

namespace QV::DSP {

namespace {

inline void storeInRing(float* ring, std::uint32_t mask, std::uint32_t cell, Float4 values) {
    if ((cell & mask) + 3 <= mask) [[likely]]
        return storeFour(ring + (cell & mask), values);
    for (std::uint32_t lane = 0; lane < 4; ++lane)
        ring[(cell + lane) & mask] = values[lane];
}

} // namespace

TapeHeads::TapeHeads(StereoRing& ring) : tracks_{Track{ring.left}, Track{ring.right}} {
    for (StateVariableFilter4* filter : {&writeFilter_, &antiAlias_}) {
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
    mask_ = static_cast<Cell>(size - 1);
    for (Track& track : tracks_) {
        track.tape.restart(size);
        track.tape.silenceEnd(reach + mostCellsFiltered);
        track.position = track.written = track.step = track.passed = 0;
    }
    step_ = inverseStep_ = inverseSpan_ = previousInput_ = previousSlope_ = Float4{};
    taps_ = {};
    writeFilter_.clearState();
    antiAlias_.clearState();
    distance_ = 0;
    keepsPace_ = antiAliasTuned_ = false;
}

void TapeHeads::resetStepHistory() {
    inverseSpan_ = 0.5f * inverseStep_;
}

void TapeHeads::setSteps(double left, double right) {
    if (fixed(left) == tracks_[0].nextStep && fixed(right) == tracks_[1].nextStep) return;
    tracks_[0].nextStep = fixed(left);
    tracks_[1].nextStep = fixed(right);
    nextStep_ = pick<0, 1, 0, 1>(Float4{static_cast<float>(left), static_cast<float>(right)});
    keepsPace_ = false;
}

/// Slow tape has fewer cells than samples, so the write filter closes with it.
void TapeHeads::adoptSteps() {
    constexpr float highestCutoff = 0.9999999f;
    keepsPace_ = true;
    for (Track& track : tracks_)
        keepsPace_ &= std::exchange(track.step, track.nextStep) == track.nextStep;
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
    antiAlias_.setFrequencyFraction(1 / (speed < fastest ? speed : fastest));
    antiAliasTuned_ = distance == distance_;
    distance_ = distance;
    fixedDistance_ = fixed(distance);
}

void TapeHeads::passCellsUnevenly(Cell left, Cell right) {
    const auto countOf = [](Cell now, Cell before) {
        return std::min(static_cast<std::int32_t>(now - before), mostCellsFiltered);
    };
    const Int4 counts{countOf(left, tracks_[0].passed), countOf(right, tracks_[1].passed)};
    for (int back = std::max(counts[0], counts[1]); back > 0; --back) {
        const Int4 moves = counts >= back;
        const Float4 newest = antiAlias_.tickWhere(moves, cellsAt(left + 3 - back, right + 3 - back)).low;
        taps_ = {moves ? taps_[1] : taps_[0], moves ? taps_[2] : taps_[1], moves ? taps_[3] : taps_[2],
                 moves ? newest : taps_[3]};
    }

    // A head goes backwards only when the distance leaps; it then finds its cells as they were written.
    if (counts[0] >= 0 && counts[1] >= 0) return;
    for (Cell tap = 0; tap < taps_.size(); ++tap)
        taps_[tap] = counts < 0 ? cellsAt(left - 1 + tap, right - 1 + tap) : taps_[tap];
}

void TapeHeads::write(std::span<const StereoFrame> frames) {
    std::array<Parabola, mostFramesPerWrite> parabolas;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Float4 input = writeFilter_.tick(lanesOf(frames[i])).low;
        const Float4 slope = (input - previousInput_) * inverseStep_;
        const Float4 square = (slope - previousSlope_) * inverseSpan_;
        parabolas[i] = {input, slope + step_ * square, square};
        previousInput_ = input;
        previousSlope_ = slope;
    }
    fill<0>({parabolas.data(), frames.size()});
    fill<1>({parabolas.data(), frames.size()});
}

/// Four cells at a time. What falls beyond the head is overwritten before anything reads it.
template <int Side>
void TapeHeads::fill(std::span<const Parabola> parabolas) {
    Track& track = tracks_[Side];
    float* const tape = &track.tape[0];
    const Cell mask = mask_;
    const Position step = track.step;
    Position position = track.written;
    for (const Parabola& parabola : parabolas) {
        const Float4 constant = pick<Side, Side, Side, Side>(parabola.constant);
        const Float4 linear = pick<Side, Side, Side, Side>(parabola.linear);
        const Float4 square = pick<Side, Side, Side, Side>(parabola.square);
        Cell cell = cellOf(position) + 1;
        position += step;
        const auto ahead = static_cast<std::int64_t>((Position{cell} << 32) - position);
        Float4 t = static_cast<float>(ahead) * 0x1p-32f + Float4{0, 1, 2, 3};
        for (; static_cast<std::int32_t>(cellOf(position) - cell) >= 0; cell += 4, t += 4)
            storeInRing(tape, mask, cell, constant + t * (linear + t * square));
    }
    track.written = position;
}

} // namespace QV::DSP
