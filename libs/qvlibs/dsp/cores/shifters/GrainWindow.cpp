/*
 * Gives grains their gain from three precomputed curves, interpolating between table entries and
 * then between two shapes. The tables are filled when the first window is constructed, and lookups
 * only read them.
 */
#include "dsp/cores/shifters/GrainWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace QV::DSP {
namespace {

constexpr int lastEntry = 32767;

/// The last entry comes twice, so that it has a neighbour to interpolate towards.
using Table = std::array<float, lastEntry + 2>;

} // namespace

struct GrainWindow::Tables {
    Tables() {
        for (int entry = 0; entry <= lastEntry + 1; ++entry) {
            const double x = static_cast<double>(std::min(entry, lastEntry)) / lastEntry;
            triangle[entry] = static_cast<float>(2 * std::min(x, 1 - x));
            halfSine[entry] = static_cast<float>(std::sin(std::numbers::pi * x));
            hann[entry] = static_cast<float>((std::cos((x + 0.5) * 2 * std::numbers::pi) + 1) * 0.5);
        }
    }

    Table triangle;
    Table halfSine;
    Table hann;
};

GrainWindow::GrainWindow() {
    // A local static is initialised once, even when several threads construct their first window
    // together.
    static const Tables tables;
    tables_ = &tables;
}

float GrainWindow::at(float x, float shape) const {
    const float position = std::clamp(x, 0.0f, 1.0f) * lastEntry;
    const auto entry = static_cast<int>(position);
    const float fraction = position - static_cast<float>(entry);
    const auto read = [&](const Table& table) { return table[entry] + fraction * (table[entry + 1] - table[entry]); };

    const float halfSine = read(tables_->halfSine);
    // The half sine is part of each blend. A shape of 0.25 gives equal parts of triangle and half
    // sine, 0.75 equal parts of Hann and half sine, and 0.5 leaves the half sine alone.
    return halfSine + (read(shape < 0.5f ? tables_->triangle : tables_->hann) - halfSine) * std::abs(2 * shape - 1);
}

} // namespace QV::DSP
