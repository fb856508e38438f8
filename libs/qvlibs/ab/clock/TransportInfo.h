#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

namespace QV::AB {

/// A place in the song, exactly as beats and ticks and also as the number that it was made from.
struct MusicalPosition {
    static constexpr std::int64_t ticksPerBeat = 240000;

    std::int32_t beats = 0;
    std::uint32_t ticks = 0; ///< always counted forwards: -0.5 is beat -1 and half a beat of ticks
    double value = 0;        ///< in beats

    static MusicalPosition fromTicks(std::int64_t totalTicks) {
        const std::int64_t rest = (totalTicks % ticksPerBeat + ticksPerBeat) % ticksPerBeat;
        return {static_cast<std::int32_t>((totalTicks - rest) / ticksPerBeat), static_cast<std::uint32_t>(rest),
                static_cast<double>(totalTicks) / ticksPerBeat};
    }

    /// Saturates; a value that is not a number counts as the earliest position.
    void setFromBeats(double position) {
        using Limits = std::numeric_limits<std::int32_t>;
        if (!(position > Limits::min())) {
            *this = {Limits::min()};
        } else if (position >= Limits::max()) {
            *this = {Limits::max()};
        } else {
            const auto whole = static_cast<std::int32_t>(position);
            *this = fromTicks(whole * ticksPerBeat + std::llrint((position - whole) * ticksPerBeat));
        }
        value = position;
    }

    std::int64_t totalTicks() const { return beats * ticksPerBeat + ticks; }

    bool operator==(const MusicalPosition& other) const { return totalTicks() == other.totalTicks(); }
    std::strong_ordering operator<=>(const MusicalPosition& other) const { return totalTicks() <=> other.totalTicks(); }
};

/// Musical time at the start of a block.
struct TransportInfo {
    static constexpr std::uint32_t playing = 0x2;
    static constexpr std::uint32_t loopActive = 0x4;
    static constexpr std::uint32_t barStartValid = 0x800;
    static constexpr std::uint32_t loopValid = 0x1000;
    static constexpr std::uint32_t signatureValid = 0x2000;
    static constexpr float defaultTempo = 120;

    std::uint32_t flags = 0;
    MusicalPosition position{};
    float tempo = defaultTempo; ///< beats per minute
    MusicalPosition barStart{};
    MusicalPosition loopStart{};
    MusicalPosition loopEnd{};
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;

    bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

} // namespace QV::AB
