#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/Vectors.h"
#include "dsp/blocks/Interpolation.h"

#include <array>
#include <span>

namespace QV::DSP {

/// A diffuser's delay lines, served in groups of four. They follow one another around a single ring.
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

    /// Once per frame, before the groups are served.
    void beginFrame() {
        // The ring's first samples stand again behind its end, so that four taps always lie side by side.
        storeFour(&ring_[ringSize], loadFour(ring_.data()));
    }

    /// Writes what the group was last given, and reads its lines at the lengths that came with it. Leaving both until
    /// the next frame keeps them from waiting for the signal.
    Float4 advance(std::size_t index) {
        const Group& group = groups_[index];
        const auto at = [ring = ring_.data()](int position) { return ring + static_cast<std::uint16_t>(position); };
        for (int line = 0; line < 4; ++line)
            *at(group.heads[line]) = group.samples[line];
        const auto taps = [&](int line) { return loadFour(at(group.oldestTaps[line])); };
        return interpolate(taps(0), taps(1), taps(2), taps(3), group.fractions);
    }

    /// The next samples of a group's lines, and their lengths as shares (0.04 to 1) of the longest.
    void put(std::size_t index, Float4 samples, Float4 factors) {
        Group& group = groups_[index];
        const Float4 lengths = group.longest * factors;
        const Int4 whole = __builtin_convertvector(lengths, Int4);
        group.heads = (group.heads + 1) & (ringSize - 1);
        group.samples = samples;
        group.oldestTaps = group.heads - whole;
        group.fractions = lengths - __builtin_convertvector(whole, Float4);
    }

private:
    struct Group {
        Float4 longest{};
        Int4 heads{};
        Int4 oldestTaps{};
        Float4 fractions{};
        Float4 samples{};
    };

    /// Catmull-Rom between the middle two of each line's taps (oldest first), from the newer to the older.
    static Float4 interpolate(Float4 line0, Float4 line1, Float4 line2, Float4 line3, Float4 fractions) {
        const Float4 older01 = pick<0, 4, 1, 5>(line0, line1);
        const Float4 older23 = pick<0, 4, 1, 5>(line2, line3);
        const Float4 newer01 = pick<2, 6, 3, 7>(line0, line1);
        const Float4 newer23 = pick<2, 6, 3, 7>(line2, line3);
        const Float4 p0 = pick<2, 3, 6, 7>(newer01, newer23);
        const Float4 p1 = pick<0, 1, 4, 5>(newer01, newer23);
        const Float4 p2 = pick<2, 3, 6, 7>(older01, older23);
        const Float4 p3 = pick<0, 1, 4, 5>(older01, older23);
        return catmullRom(p0, p1, p2, p3, fractions);
    }

    std::array<Group, maxGroups> groups_{};
    AlignedFloatVector ring_ = AlignedFloatVector(ringSize + margin);
};

} // namespace QV::DSP
