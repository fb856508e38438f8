#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace QV::PLATFORM::VST2 {

/// The 128-bit name of a VST 3 class. On this system its bytes lie in the order of its text.
struct ClassId {
    std::array<std::uint8_t, 16> bytes{};

    /// Nothing unless the text is 32 hexadecimal digits, not all of them zero.
    static std::optional<ClassId> fromString(std::string_view digits);
};

} // namespace QV::PLATFORM::VST2
