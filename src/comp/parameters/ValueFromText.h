#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace QV::FXF::COMP {

/// What a parameter shows for a normalised value.
using TextOfValue = std::function<std::string(float normalized)>;

/// Reads `text` as one of the texts that `textOf` shows for the values from 0 to 1, blanks and letter case aside: the
/// first of `preferred` that shows it, or else the middle of the values that do. Where the numbers shown rise with the
/// value, a number with the unit that they are shown with stands for the shown number nearest to it. Nothing for any
/// other text, a number alone among them. Allocates, and so not on a thread that may be processing audio.
std::optional<float> valueShowing(std::string_view text, const TextOfValue& textOf, std::span<const float> preferred);

} // namespace QV::FXF::COMP
