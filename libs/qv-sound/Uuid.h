#pragma once

#include <array>
#include <cstdint>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// The identity of an item. All zero unless generated or read.
struct Uuid {
    std::uint32_t first = 0;
    std::uint16_t second = 0;
    std::uint16_t third = 0;
    std::array<std::uint8_t, 8> bytes{};

    /// A fresh random id. Any thread.
    static Uuid generate();
    static Uuid fromInteger(std::uint32_t value) { return {.first = value}; }

    /// A short read shows in the stream's state.
    static Uuid read(GP::Stream& stream);
    void write(GP::Stream& stream) const;

    bool operator==(const Uuid&) const = default;
};

} // namespace QV::SOUND
