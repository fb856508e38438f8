/*
 * Reads version texts, prints them and orders them. A text is first tried as a strict semantic
 * version; when that fails, the trimmed text goes to a recursive matcher that collects up to four
 * runs of digits. Both ways work on views into the caller's text and end in the same conversion to
 * 32-bit numbers, where one number that cannot be converted rejects the whole text.
 */
#include "gp/values/Version.h"

#include "gp/text/ParseWhole.h"
#include "gp/text/Text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace QV::GP {
namespace {

constexpr std::string_view digits = "0123456789";
constexpr std::string_view looseSeparators = ".-_/ ";

/// The digits of major, minor, patch and build; empty for a number that the text leaves out.
using Numbers = std::array<std::string_view, 4>;
constexpr std::size_t buildIndex = 3;

std::size_t leadingCount(std::string_view text, std::string_view characters) {
    return std::min(text.find_first_not_of(characters), text.size());
}

bool isNumber(std::string_view text) {
    return !text.empty() && leadingCount(text, digits) == text.size();
}

bool isCanonicalNumber(std::string_view text) {
    return isNumber(text) && (text.size() == 1 || text.front() != '0');
}

bool isIdentifier(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

// Digits alone are held to the rule on leading zeros, so "01" fails while "0a" passes as a word.
bool isPreReleaseIdentifier(std::string_view text) {
    return isNumber(text) ? isCanonicalNumber(text) : isIdentifier(text);
}

// Empty pieces are kept: "1..2" gives three and an empty text gives one. The checks on identifiers
// rely on this to refuse "1.2.3-".
std::vector<std::string_view> splitAtDots(std::string_view text) {
    std::vector<std::string_view> pieces;
    while (true) {
        const std::size_t dot = text.find('.');
        pieces.push_back(text.substr(0, dot));
        if (dot == text.npos) return pieces;
        text.remove_prefix(dot + 1);
    }
}

/// Cuts the text at the first `mark` and answers what followed it.
std::optional<std::string_view> cutAt(std::string_view& text, char mark) {
    const std::size_t at = text.find(mark);
    if (at == text.npos) return std::nullopt;
    const std::string_view rest = text.substr(at + 1);
    text = text.substr(0, at);
    return rest;
}

std::optional<Version> fromNumbers(const Numbers& numbers) {
    std::array<std::int32_t, 4> values{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // A number left out becomes an optional that holds 0, so the test below fails only for
        // digits that could not be converted.
        const auto value = numbers[i].empty() ? 0 : parseWhole<std::int32_t>(numbers[i]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    // The flag follows the presence of digits, not their value, so an explicit ".0" sets it too.
    return Version{values[0], values[1], values[2], values[buildIndex], {}, {}, !numbers[buildIndex].empty()};
}

std::optional<Version> parseSemantic(std::string_view text) {
    // The plus sign is cut first because metadata may contain hyphens: "1.2.3+a-b" has the
    // metadata "a-b" and no pre-release.
    const auto metadata = cutAt(text, '+');
    const auto preRelease = cutAt(text, '-');
    const auto core = splitAtDots(text);
    const auto identifiers = preRelease ? splitAtDots(*preRelease) : std::vector<std::string_view>();
    const bool valid = core.size() == 3 && std::ranges::all_of(core, isCanonicalNumber) &&
                       std::ranges::all_of(identifiers, isPreReleaseIdentifier) &&
                       (!metadata || std::ranges::all_of(splitAtDots(*metadata), isIdentifier));
    auto version = valid ? fromNumbers({core[0], core[1], core[2], {}}) : std::nullopt;
    if (version) {
        version->preRelease.assign(identifiers.begin(), identifiers.end());
        version->buildMetadata = metadata.value_or("");
    }
    return version;
}

/// Matches nothing at all, or a build number such as ".7", " (R12)" or "(RC3".
bool matchBuild(std::string_view text, std::string_view& build) {
    build = {};
    if (text.empty()) return true;
    text.remove_prefix(leadingCount(text, looseSeparators));
    // The longest label comes first: "(R" would also match "(RC3" and leave "C3", which is no
    // number.
    for (const std::string_view label : {"(RC", "(R", "(C"}) {
        if (!text.starts_with(label)) continue;
        text.remove_prefix(label.size());
        break;
    }
    if (text.ends_with(')')) text.remove_suffix(1);
    build = text;
    return isNumber(text);
}

/// Matches the numbers from `index` on. Each takes as many digits as still lets the rest match, and it never helps
/// to give up more than the last one.
bool matchLoose(std::string_view text, std::size_t index, Numbers& numbers) {
    if (index == buildIndex) return matchBuild(text, numbers[index]);

    const bool first = index == 0;
    if (first || leadingCount(text, looseSeparators) > 0) {
        const std::string_view rest = text.substr(first ? 0 : 1);
        const std::size_t available = leadingCount(rest, digits);
        // Tries the whole run of digits, then one digit fewer. "1.2.34)" fails with patch 34,
        // since a lone bracket is no build number, and matches as patch 3 with build 4.
        for (std::size_t count = available; count > 0 && count + 1 >= available; --count) {
            numbers[index] = rest.substr(0, count);
            if (matchLoose(rest.substr(count), index + 1, numbers)) return true;
        }
    }
    // Leaves this number out and offers the same text to the next one: "7 (R12)" skips minor and
    // patch and gives build 12. The major number cannot be left out.
    numbers[index] = {};
    return !first && matchLoose(text, index + 1, numbers);
}

/// Numbers come before words. They are compared as text, so no size is too large.
bool identifierPrecedes(std::string_view a, std::string_view b) {
    if (isNumber(a) != isNumber(b)) return isNumber(a);
    if (!isNumber(a)) return std::ranges::lexicographical_compare(a, b);
    // Without leading zeros the longer number is the greater, and equal lengths compare digit by
    // digit: "2" precedes "10" because it is shorter.
    a.remove_prefix(leadingCount(a, "0"));
    b.remove_prefix(leadingCount(b, "0"));
    return std::pair(a.size(), a) < std::pair(b.size(), b);
}

std::string unsignedText(std::int32_t number) {
    return std::to_string(static_cast<std::uint32_t>(number));
}

} // namespace

Version Version::parse(std::string_view text) {
    // "1.2.3-04" fails here over its leading zero and is then read loosely, with 4 as the build
    // number.
    if (auto semantic = parseSemantic(text)) return *std::move(semantic);
    Numbers numbers;
    return matchLoose(trimmed(text), 0, numbers) ? fromNumbers(numbers).value_or(Version{}) : Version{};
}

Version Version::fromInt(std::int32_t packed) {
    constexpr std::int32_t majorUnit = 10'000'000;
    constexpr std::int32_t minorUnit = 100'000;
    return {packed / majorUnit, packed % majorUnit / minorUnit, packed % minorUnit};
}

std::string Version::toString(std::uint32_t componentCount) const {
    std::string text = unsignedText(major);
    if (componentCount >= 2) text += '.' + unsignedText(minor);
    if (componentCount >= 3) text += '.' + unsignedText(patch);
    if (componentCount < 4) return text;
    if (preRelease.empty() && buildMetadata.empty()) return text + '.' + unsignedText(build);

    for (std::size_t i = 0; i < preRelease.size(); ++i)
        text += (i == 0 ? '-' : '.') + preRelease[i];
    if (componentCount >= 5 && !buildMetadata.empty()) text += '+' + buildMetadata;
    return text;
}

bool Version::operator<(const Version& other) const {
    using Core = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
    const Core core(major, minor, patch);
    const Core otherCore(other.major, other.minor, other.patch);
    if (core != otherCore) return core < otherCore;

    // A pre-release comes before its release: 1.2.3-beta precedes 1.2.3.
    if (preRelease.empty() != other.preRelease.empty()) return other.preRelease.empty();
    if (preRelease != other.preRelease) {
        return std::ranges::lexicographical_compare(preRelease, other.preRelease, identifierPrecedes);
    }
    // When just one side came with a build number, neither precedes the other, although `==` tells
    // them apart.
    return hasBuildNumber == other.hasBuildNumber &&
           static_cast<std::uint32_t>(build) < static_cast<std::uint32_t>(other.build);
}

} // namespace QV::GP
