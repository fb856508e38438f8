#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/cores/Vectors.h"

#include <array>
#include <span>

namespace QV::DSP {

/// A diffuser's delay lines, written and read in groups of four. They follow one another around a single ring, so one
/// position moves them all.
class DiffuserLines {
public:
    static constexpr std::size_t maxGroups = 8;
    static constexpr int ringSize = 1 << 16;

    /// Samples that a line takes up beyond its longest length, for the taps around the read point.
    static constexpr int margin = 4;

    using Lengths = std::array<int, 4>;

    /// Lays out lines of these longest lengths, which must fit the ring with their margins, and silences them.
    void arrange(std::span<const Lengths> groups);
    void clear();

    /// Once per sample, before the groups are served.
    void advance() {
        position_ = (position_ + 1) & mask;
        // The ring's first samples again behind its end, so that four taps always lie side by side. No line
        // is read within `copyInterval` samples of its head.
        constexpr int copyInterval = 16;
        if (position_ % copyInterval == 0) std::memcpy(&ring_[ringSize], ring_.data(), sizeof(Float4));
    }

    /// What each line of a group gave at its last `exchange`.
    Float4 delayed(std::size_t group) const { return groups_[group].delayed; }

    /// Writes a sample to each line of a group, and reads it at `factors` (0.04 to 1) times its longest length.
    void exchange(std::size_t index, Float4 samples, Float4 factors) {
        Group& group = groups_[index];
        float* const ring = ring_.data();
        const Int4 heads = (group.offsets + position_) & mask;
        for (int line = 0; line < 4; ++line)
            ring[static_cast<unsigned>(heads[line])] = samples[line];

        const Float4 lengths = group.longest * factors;
        const Int4 whole = __builtin_convertvector(lengths, Int4);
        const Int4 oldest = (heads - whole) & mask;
        const auto taps = [&](int line) { return loadFour(ring + static_cast<unsigned>(oldest[line])); };
        group.delayed =
            interpolate(taps(0), taps(1), taps(2), taps(3), lengths - __builtin_convertvector(whole, Float4));
    }

private:
    static constexpr int mask = ringSize - 1;

    struct Group {
        Float4 longest{};
        Int4 offsets{};
        Float4 delayed{};
    };

    /// Catmull-Rom between the middle two of each line's taps (oldest first), from the newer to the older.
    static Float4 interpolate(Float4 line0, Float4 line1, Float4 line2, Float4 line3, Float4 fraction) {
        const Float4 older01 = pick<0, 4, 1, 5>(line0, line1);
        const Float4 older23 = pick<0, 4, 1, 5>(line2, line3);
        const Float4 newer01 = pick<2, 6, 3, 7>(line0, line1);
        const Float4 newer23 = pick<2, 6, 3, 7>(line2, line3);
        const Float4 p0 = pick<2, 3, 6, 7>(newer01, newer23);
        const Float4 p1 = pick<0, 1, 4, 5>(newer01, newer23);
        const Float4 p2 = pick<2, 3, 6, 7>(older01, older23);
        const Float4 p3 = pick<0, 1, 4, 5>(older01, older23);

        const Float4 slope = 0.5f * (p2 - p0);
        const Float4 fall = p1 - p2;
        const Float4 cubic = 1.5f * fall + 0.5f * (p3 - p0);
        const Float4 negatedSquare = fall + slope + cubic;
        return p1 + fraction * (slope + fraction * (fraction * cubic - negatedSquare));
    }

    std::array<Group, maxGroups> groups_{};
    AlignedFloatVector ring_ = AlignedFloatVector(ringSize + margin);
    int position_ = 0;
};

} // namespace QV::DSP
