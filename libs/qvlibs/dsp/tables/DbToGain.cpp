/*
 * Fills the gain table once, at load, for the interpolating lookups in the header.
 */
#include "dsp/tables/DbToGain.h"

#include <cmath>

namespace QV::DSP {

namespace {

std::array<GainTableEntry, gainTableSize> makeGainTable() {
    constexpr double octavesPerEntry = 1.0 / 60;
    constexpr double lowestOctave = -20;

    std::array<GainTableEntry, gainTableSize> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].value = static_cast<float>(std::pow(2.0, static_cast<double>(i) * octavesPerEntry + lowestOctave));
        // The last entry keeps a slope of 0, which the lookup never reads because it returns early
        // there.
        if (i > 0) table[i - 1].slope = table[i].value - table[i - 1].value;
    }
    return table;
}

} // namespace

const std::array<GainTableEntry, gainTableSize> dbToGainTable = makeGainTable();

} // namespace QV::DSP
