#include "fxf/comp/parameters/ValueFromText.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ranges>
#include <vector>

namespace QV::FXF::COMP {

namespace {

/// Enough to meet every choice, and every note of a synced time or rate, many times over.
constexpr int probes = 1024;
constexpr double beyondLow = -std::numeric_limits<double>::infinity();
constexpr double beyondHigh = std::numeric_limits<double>::infinity();

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string keyOf(std::string_view text) {
    std::string key;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

/// A text, blanks and letter case aside, split at its last number: "30%/", 70, "%".
struct Shown {
    std::string key;
    std::optional<double> number;
    std::string before, after;

    static Shown of(std::string_view text) {
        Shown shown{keyOf(text), std::nullopt, {}, {}};
        const std::string_view key = shown.key;
        std::size_t begin = key.size(), end = key.size();
        for (std::size_t at = 0; at < key.size(); ++at) {
            if (!isDigit(key[at])) continue;
            begin = at;
            while (at < key.size() && (isDigit(key[at]) || (key[at] == '.' && key.find('.', begin) >= at)))
                ++at;
            end = at;
            if (begin > 0 && key[begin - 1] == '.') --begin;
        }
        if (begin == key.size()) return shown;
        const bool negative = begin > 0 && key[begin - 1] == '-';
        double value = 0;
        std::from_chars(key.data() + begin, key.data() + end, value);
        // "-0.0" is shown below "0.0".
        shown.number = negative ? (value == 0 ? -std::numeric_limits<double>::denorm_min() : -value) : value;
        shown.before = key.substr(0, negative ? begin - 1 : begin);
        shown.after = key.substr(end);
        return shown;
    }

    /// Where a text without a number lies among those with one, by where it is shown.
    double place(float value) const { return number.value_or(value < 0.5f ? beyondLow : beyondHigh); }
};

/// The values from 0 to 1 in their order, as the bits of a float.
using Position = std::uint32_t;
const Position lastPosition = std::bit_cast<Position>(1.0f);
float valueAt(Position position) {
    return std::bit_cast<float>(position);
}

/// Whether the numbers shown rise with the value, texts without one coming only before or after all of them.
bool numbersRise(std::span<const Shown> shown) {
    double last = beyondLow;
    bool passedNumbers = false;
    for (const Shown& text : shown) {
        if (!text.number) {
            passedNumbers = last != beyondLow;
            continue;
        }
        if (passedNumbers || *text.number < last) return false;
        last = *text.number;
    }
    return last != beyondLow;
}

/// The first position, from `from` on, whose text lies at `place` or beyond; one past the last when there is none.
Position firstReaching(const TextOfValue& textOf, double place, bool beyond, Position from) {
    Position low = from, high = lastPosition + 1;
    while (low < high) {
        const Position middle = low + (high - low) / 2;
        const double shown = Shown::of(textOf(valueAt(middle))).place(valueAt(middle));
        if (beyond ? shown > place : shown >= place) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

/// The middle of the values that show the number nearest to the one in `wanted`, where `wanted` has the unit that it is
/// shown with, or is the very text shown.
std::optional<float> valueOfNumber(const Shown& wanted, const TextOfValue& textOf, std::span<const Shown> probed) {
    if (!wanted.number || !numbersRise(probed)) return std::nullopt;
    const auto placeAt = [&](Position position) {
        return Shown::of(textOf(valueAt(position))).place(valueAt(position));
    };

    Position nearest = std::min(firstReaching(textOf, *wanted.number, false, 0), lastPosition);
    if (nearest > 0 && std::abs(placeAt(nearest - 1) - *wanted.number) < std::abs(placeAt(nearest) - *wanted.number))
        --nearest;
    const double place = placeAt(nearest);
    const Position first = firstReaching(textOf, place, false, 0);
    const Position last = firstReaching(textOf, place, true, first) - 1;
    const float value = (valueAt(first) + valueAt(last)) / 2;

    const Shown shown = Shown::of(textOf(value));
    const bool inUnits = !wanted.after.empty() && wanted.after == shown.after &&
                         (wanted.before.empty() || wanted.before == shown.before);
    if (!shown.number || !(inUnits || shown.key == wanted.key)) return std::nullopt;
    return value;
}

} // namespace

std::optional<float> valueShowing(std::string_view text, const TextOfValue& textOf, std::span<const float> preferred) {
    const Shown wanted = Shown::of(text);
    if (wanted.key.empty()) return std::nullopt;
    for (const float value : preferred)
        if (keyOf(textOf(value)) == wanted.key) return value;

    std::vector<Shown> probed;
    probed.reserve(probes + 1);
    for (int probe = 0; probe <= probes; ++probe)
        probed.push_back(Shown::of(textOf(static_cast<float>(probe) / probes)));

    if (const auto value = valueOfNumber(wanted, textOf, probed)) return value;
    const auto sameText = [&](const Shown& shown) { return shown.key == wanted.key; };
    const auto first = std::ranges::find_if(probed, sameText);
    if (first == probed.end()) return std::nullopt;
    const auto last = std::find_if_not(first, probed.end(), sameText) - 1;
    return static_cast<float>(((first - probed.begin()) + (last - probed.begin())) / (2.0 * probes));
}

} // namespace QV::FXF::COMP
