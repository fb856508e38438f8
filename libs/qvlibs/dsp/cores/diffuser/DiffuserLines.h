#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/cores/Vectors.h"

#include <array>
#include <span>

namespace QV::DSP {

/// A diffuser's delay lines, served in groups of four. They follow one another around a single ring, so one position
/// moves them all.
class DiffuserLines {
public:
    static constexpr std::size_t maxGroups = 8;

    /// 16-bit indices wrap around it by themselves.
    static constexpr int ringSize = 1 << 16;

    /// Samples that a line takes up beyond its longest length, for the taps around the read point.
    static constexpr int margin = 4;

    using Lengths = std::array<int, 4>;

    /// Lays out lines of these longest lengths, which must fit the ring with their margins, and silences them.
    void arrange(std::span<const Lengths> groups);
    void clear();

    /// What the last `advance` read.
    Float4 delayed(std::size_t group) const { return groups_[group].delayed; }

    /// The next samples of a group's lines, and their lengths as shares (0.04 to 1) of the longest.
    void put(std::size_t index, Float4 samples, Float4 factors) {
        Group& group = groups_[index];
        const Float4 lengths = group.longest * factors;
        const Int4 whole = __builtin_convertvector(lengths, Int4);
        group.samples = samples;
        group.oldestTaps = group.heads - whole;
        group.fractions = lengths - __builtin_convertvector(whole, Float4);
    }

    /// Writes what every group was given, and reads every line.
    void advance();

private:
    struct Group {
        Float4 longest{};
        Int4 heads{}; ///< from the ring's position, as are the taps
        Int4 oldestTaps{};
        Float4 fractions{};
        Float4 samples{};
        Float4 delayed{};
    };

    std::array<Group, maxGroups> groups_{};
    std::size_t groupCount_ = 0;
    AlignedFloatVector ring_ = AlignedFloatVector(ringSize + margin);
    std::uint16_t position_ = 0;
};

} // namespace QV::DSP
