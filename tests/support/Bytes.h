#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace QV::TEST {

/// The bytes of a text, for the interfaces that take raw bytes.
inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string stringOf(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace QV::TEST
