#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace QV::SOUND {

/// The number that the text is from its first character to its last, in every locale.
template <class Integer>
std::optional<Integer> parseWhole(std::string_view text, int base = 10) {
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace QV::SOUND
