#include "dsp/line/TapeHeads.h"

#include <bit>
#include <numbers>

namespace QV::DSP {

namespace {

void setNyquistFraction(StateVariableFilter4& filter, Float4 fraction) {
    filter.setWarp(StateVariableFilter4::tangent(fraction * (std::numbers::pi_v<float> / 2)));
}

} // namespace

TapeHeads::TapeHeads(StereoRing& ring) : tracks_{Track{ring.left}, Track{ring.right}} {
    writeFilter_.setDamping(1.4f);
    antiAlias_.setDamping(1.4f);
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
        track.position = track.written = track.passed = 0;
    }
    step_ = inverseStep_ = inverseSpan_ = previousInput_ = previousSlope_ = Float4{};
    taps_ = {};
    writeFilter_.clearState();
    antiAlias_.clearState();
    distance_ = 0;
    stepsEven_ = antiAliasTuned_ = false;
}

void TapeHeads::resetStepHistory() {
    inverseSpan_ = 0.5f * inverseStep_;
}

void TapeHeads::setSteps(double left, double right) {
    if (fixed(left) == tracks_[0].step && fixed(right) == tracks_[1].step) return;
    tracks_[0].step = fixed(left);
    tracks_[1].step = fixed(right);
    nextStep_ = pick<0, 1, 0, 1>(Float4{static_cast<float>(left), static_cast<float>(right)});
    stepsEven_ = false;
}

/// Slow tape has fewer cells than samples, so the write filter closes with it.
void TapeHeads::noteSteps() {
    constexpr float highestCutoff = 0.9999999f;
    stepsEven_ = nextStep_[0] == step_[0] && nextStep_[1] == step_[1];
    inverseSpan_ = 1 / (nextStep_ + (step_ > 0 ? step_ : nextStep_));
    step_ = nextStep_;
    inverseStep_ = 1 / step_;
    const Float4 cutoff = 0.8f * step_;
    setNyquistFraction(writeFilter_, cutoff < highestCutoff ? cutoff : highestCutoff);
    antiAliasTuned_ = false;
}

/// Fast tape has more cells than samples, so this filter closes as the read heads speed up.
void TapeHeads::tuneAntiAlias(double distance) {
    constexpr float fastest = 5;
    Float4 speed = magnitudeOf(static_cast<float>(distance_ - distance) + step_);
    speed = speed > 1 ? speed : 1;
    setNyquistFraction(antiAlias_, 1 / (speed < fastest ? speed : fastest));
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

void TapeHeads::storeAcrossEnd(SampleRing& tape, Cell cell, Float4 values) const {
    for (Cell lane = 0; lane < 4; ++lane)
        tape[static_cast<int>((cell + lane) & mask_)] = values[lane];
}

} // namespace QV::DSP
