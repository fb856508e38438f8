#pragma once

#include <cstdint>
#include <string_view>

namespace QV::GP {

// Numbers read the same in every locale. White space before a number is skipped and text after it is left alone.

inline constexpr std::int64_t noNumber = -1;

template <typename Number>
struct ParsedNumber {
    Number value = 0;
    std::int64_t end = noNumber; ///< The offset just after the number.

    bool ok() const { return end != noNumber; }
};

enum class Radix { Decimal, Hexadecimal };

/// These find no number in a text that has any byte outside ASCII. A minus sign wraps an unsigned value.
ParsedNumber<std::uint32_t> parseUInt(std::string_view text, std::size_t start = 0, Radix radix = Radix::Decimal);
ParsedNumber<float> parseFloatValue(std::string_view text, std::size_t start = 0);

/// The same, answering the end offset or `noNumber`. `value` changes only on success.
std::int64_t parseUIntAt(std::string_view text, std::size_t start, std::uint32_t& value);
std::int64_t parseFloat(std::string_view text, std::size_t start, float& value);

/// Reads a signed 64-bit number, with or without "0x", and keeps its low 32 bits. Answers the number of characters
/// consumed, or `noNumber`.
std::int64_t parseHex(std::string_view text, std::size_t position, std::int32_t& value);

} // namespace QV::GP
