#pragma once

#include <cstdint>
#include <variant>

namespace QV::AB {

struct MidiMessage {
    static constexpr std::uint8_t firstSystemStatus = 0xF0;
    static constexpr std::uint8_t songPosition = 0xF2;
    static constexpr std::uint8_t clock = 0xF8;
    static constexpr std::uint8_t dataMask = 0x7F;

    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::int32_t port = 0;
    float detune = 0;        ///< of a note: 0 for none, else 0.5 is in tune
    std::uint32_t ticks = 0; ///< of a clock or song position: how far into the sixteenth that the data bytes count

    bool operator==(const MidiMessage&) const = default;
};

struct ParameterChange {
    std::int32_t index = 0;
    float value = 0; ///< normalised

    bool operator==(const ParameterChange&) const = default;
};

struct TempoChange {
    float tempo = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    bool operator==(const TempoChange&) const = default;
};

/// Something that happens at one frame of a block.
struct Event {
    std::int32_t offset = 0;
    std::variant<MidiMessage, ParameterChange, TempoChange> content;

    bool operator==(const Event&) const = default;
};

/// The kinds of event that an instrument wants, as bits.
struct EventMask {
    static constexpr std::uint32_t midi = 0x1;
    static constexpr std::uint32_t parameters = 0x2;
    static constexpr std::uint32_t tempo = 0x4;
    static constexpr std::uint32_t all = ~0u;
};

} // namespace QV::AB
