#pragma once

#include <cstdint>

namespace QV::PLATFORM {

/// The first character goes into the most significant byte: "WAVE" is 0x57415645.
constexpr std::uint32_t fourCharCode(const char (&text)[5]) {
    std::uint32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code << 8 | static_cast<std::uint8_t>(text[i]);
    return code;
}

} // namespace QV::PLATFORM
