#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace QV::GP {

/// The number that the text is from its first character to its last, in every locale. An integer may be given a base.
template <class Number>
std::optional<Number> parseWhole(std::string_view text, auto... base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base...);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace QV::GP
