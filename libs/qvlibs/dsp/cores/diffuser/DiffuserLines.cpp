#include "dsp/cores/diffuser/DiffuserLines.h"

#include <algorithm>

namespace QV::DSP {
namespace {

/// No line is read this close to its head.
constexpr int guardInterval = 16;

/// Catmull-Rom between the middle two of each line's taps (oldest first), from the newer to the older.
Float4 interpolate(Float4 line0, Float4 line1, Float4 line2, Float4 line3, Float4 fractions) {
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
    return p1 + fractions * (slope + fractions * (fractions * cubic - negatedSquare));
}

} // namespace

void DiffuserLines::arrange(std::span<const Lengths> groups) {
    groupCount_ = groups.size();
    int head = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        for (int line = 0; line < 4; ++line) {
            head += groups[index][line] + margin;
            groups_[index].longest[line] = static_cast<float>(groups[index][line]);
            groups_[index].heads[line] = head;
        }
    }
    clear();
}

void DiffuserLines::clear() {
    std::ranges::fill(ring_, 0.0f);
    for (Group& group : groups_)
        group.delayed = Float4{};
}

void DiffuserLines::advance() {
    float* const ring = ring_.data();
    const int position = ++position_;
    const auto at = [=](int offset) { return ring + static_cast<std::uint16_t>(position + offset); };

    // The ring's first samples stand again behind its end, so that four taps always lie side by side.
    if (position % guardInterval == 0) std::copy_n(ring, margin, ring + ringSize);

    for (Group& group : std::span(groups_).first(groupCount_)) {
        for (int line = 0; line < 4; ++line)
            *at(group.heads[line]) = group.samples[line];
        const auto taps = [&](int line) { return loadFour(at(group.oldestTaps[line])); };
        group.delayed = interpolate(taps(0), taps(1), taps(2), taps(3), group.fractions);
    }
}

} // namespace QV::DSP
