#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace QV::AB {

/// Speaker arrangement of an audio block or a pin.
enum class ChannelLayout : std::uint32_t {
    None = 0,
    Mono = 1,
    Stereo = 2,
    Three = 3,
    ThreeAlternative = 4,
    Four = 5,
    Five = 6,
    Six = 7,
    Seven = 8,
    Eight = 9,
    Unknown = 255
};

/// Channels of each layout, by its code.
inline constexpr std::array<std::uint32_t, 10> layoutChannelCounts{0, 1, 2, 3, 3, 4, 5, 6, 7, 8};

/// A layout beyond the known ones counts as eight channels.
constexpr std::uint32_t channelCountOf(ChannelLayout layout) {
    const auto code = static_cast<std::uint32_t>(layout);
    return code < layoutChannelCounts.size() ? layoutChannelCounts[code] : layoutChannelCounts.back();
}

/// The first layout with that many channels.
constexpr ChannelLayout layoutFor(std::uint32_t channelCount) {
    const auto found = std::ranges::find(layoutChannelCounts, channelCount);
    if (found == layoutChannelCounts.end()) return ChannelLayout::Unknown;
    return static_cast<ChannelLayout>(found - layoutChannelCounts.begin());
}

} // namespace QV::AB
