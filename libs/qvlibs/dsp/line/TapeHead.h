#pragma once

#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/line/SampleRing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QV::DSP {

enum class Interpolation { None, Linear, Cubic };

/// A write head and a read head that move together over one side's cells, at any number of cells per sample.
class TapeHead {
public:
    explicit TapeHead(SampleRing& tape) : tape_(tape) {
        for (StateVariableFilter* filter : {&writeFilter_, &antiAlias_}) {
            filter->setDamping(1.4f);
            filter->setFrequencyScale(2);
        }
    }

    void setInterpolation(Interpolation interpolation) { interpolation_ = interpolation; }

    /// Returns to the start of a restarted ring, of which the last `reach` cells will be read.
    void reset(std::int64_t reach) {
        tape_.silenceBehind(0, reach);
        cell_ = cellsCrossed_ = 0;
        fraction_ = step_ = lastDistance_ = lastReadFraction_ = 0;
        previousInput_ = previousSlope_ = inverseStep_ = inverseSpan_ = 0;
        writeFilter_.clearState();
        antiAlias_.clearState();
    }

    /// The next write takes the tape to have moved evenly.
    void resetStepHistory() { setSteps(step_, step_); }

    /// Fills the cells crossed by the last move from the parabola through the last three samples.
    void write(float sample) {
        const float input = writeFilter_.tick(sample).low;
        const float slope = (input - previousInput_) * inverseStep_;
        const float curvature = (slope - previousSlope_) * inverseSpan_;
        const auto step = static_cast<float>(step_);
        auto behind = static_cast<float>(fraction_);
        for (std::int64_t cell = cell_; cell > cell_ - cellsCrossed_; --cell, ++behind)
            tape_[cell] = input - behind * (slope + (step - behind) * curvature);
        previousInput_ = input;
        previousSlope_ = slope;
    }

    /// Reads `distance` cells behind the write head.
    float read(double distance) {
        const double position = fraction_ - distance + static_cast<double>(tape_.size());
        const auto whole = static_cast<std::int64_t>(position);
        const std::int64_t cell = cell_ + whole;
        filterCellsPassed(cell, lastDistance_ - distance + step_);
        lastDistance_ = distance;
        lastReadFraction_ = position - static_cast<double>(whole);

        const auto fraction = static_cast<float>(lastReadFraction_);
        if (interpolation_ == Interpolation::Cubic) return tape_.cubic(cell, fraction);
        return interpolation_ == Interpolation::Linear ? tape_.linear(cell, fraction) : tape_[cell];
    }

    void advance(double step) {
        if (step != step_ || step != previousStep_) {
            setSteps(step, step_ > 0 ? step_ : step);
            writeFilter_.setFrequencyFraction(static_cast<float>(std::min(0.8 * step, 0.9999999)));
        }
        const double position = fraction_ + step;
        cellsCrossed_ = static_cast<std::int64_t>(position);
        cell_ += cellsCrossed_;
        fraction_ = position - static_cast<double>(cellsCrossed_);
    }

private:
    void setSteps(double step, double previousStep) {
        step_ = step;
        previousStep_ = previousStep;
        if (step == 0) return;
        inverseStep_ = static_cast<float>(1 / step);
        inverseSpan_ = static_cast<float>(1 / (step + previousStep));
    }

    /// Low-passes, in place, the cells that have come within the interpolation's reach since the last read.
    void filterCellsPassed(std::int64_t cell, double cellsMoved) {
        constexpr double mostCells = 15;
        if (cellsMoved != antiAliasSpeed_) {
            antiAliasSpeed_ = cellsMoved;
            antiAlias_.setFrequencyFraction(static_cast<float>(1 / std::clamp(std::abs(cellsMoved), 1.0, 5.0)));
        }
        const auto passed = static_cast<std::int64_t>(std::min(cellsMoved + lastReadFraction_, mostCells));
        // A copy, so that the filter's state can stay in registers while the tape is written.
        StateVariableFilter filter = antiAlias_;
        for (std::int64_t i = cell + 3 - passed; i <= cell + 2; ++i)
            tape_[i] = filter.tick(tape_[i]).low;
        antiAlias_ = filter;
    }

    SampleRing& tape_;
    std::int64_t cell_ = 0;
    std::int64_t cellsCrossed_ = 0;
    double fraction_ = 0;
    double step_ = 0; ///< In cells; 0 until the first move.
    double previousStep_ = 0;
    float inverseStep_ = 0;
    float inverseSpan_ = 0;
    float previousInput_ = 0;
    float previousSlope_ = 0;
    double lastDistance_ = 0;
    double lastReadFraction_ = 0;
    double antiAliasSpeed_ = -1;
    StateVariableFilter writeFilter_;
    StateVariableFilter antiAlias_;
    Interpolation interpolation_ = Interpolation::Linear;
};

} // namespace QV::DSP
