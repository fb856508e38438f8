#include "gp/text/Utf.h"

#include <array>
#include <bit>
#include <cstdint>

namespace QV::GP {
namespace {

constexpr char32_t firstHighSurrogate = 0xD800;
constexpr char32_t firstLowSurrogate = 0xDC00;
constexpr char32_t lastSurrogate = 0xDFFF;
constexpr char32_t firstSupplementary = 0x10000;
constexpr char32_t lastCodePoint = 0x10FFFF;
constexpr int surrogateBits = 10;

constexpr int continuationBits = 6;
constexpr std::uint8_t continuationMark = 0x80;
constexpr std::uint8_t continuationPayload = 0x3F;

/// By the number of continuation bytes.
constexpr std::array<char32_t, 4> smallestCodePoint = {0, 0x80, 0x800, firstSupplementary};
constexpr std::array<std::uint8_t, 4> leadMark = {0x00, 0xC0, 0xE0, 0xF0};

bool isSurrogate(char32_t unit) {
    return unit >= firstHighSurrogate && unit <= lastSurrogate;
}

bool isLowSurrogate(char32_t unit) {
    return unit >= firstLowSurrogate && unit <= lastSurrogate;
}

template <typename Visitor>
void forEachCodePoint(std::string_view text, Visitor visit) {
    while (!text.empty()) {
        if (const auto codePoint = takeCodePoint(text)) visit(*codePoint);
    }
}

} // namespace

std::optional<char32_t> takeCodePoint(std::string_view& text) {
    const auto lead = static_cast<std::uint8_t>(text.front());
    text.remove_prefix(1);
    const auto length = static_cast<std::size_t>(std::countl_one(lead));
    if (length == 0) return lead;
    if (length == 1 || length > leadMark.size()) return std::nullopt;

    char32_t codePoint = lead ^ leadMark[length - 1];
    for (std::size_t i = 1; i < length; ++i) {
        if (text.empty() || std::countl_one(static_cast<std::uint8_t>(text.front())) != 1) return std::nullopt;
        codePoint = codePoint << continuationBits | (text.front() & continuationPayload);
        text.remove_prefix(1);
    }
    const bool overlong = codePoint < smallestCodePoint[length - 1];
    if (overlong || isSurrogate(codePoint) || codePoint > lastCodePoint) return std::nullopt;
    return codePoint;
}

void appendCodePoint(std::string& text, char32_t codePoint) {
    std::size_t continuations = smallestCodePoint.size() - 1;
    while (codePoint < smallestCodePoint[continuations])
        --continuations;
    text += static_cast<char>(leadMark[continuations] | codePoint >> continuations * continuationBits);
    while (continuations-- > 0) {
        const char32_t payload = codePoint >> continuations * continuationBits & continuationPayload;
        text += static_cast<char>(continuationMark | payload);
    }
}

std::u16string utf8ToWide(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    forEachCodePoint(text, [&](char32_t codePoint) {
        if (codePoint >= firstSupplementary) {
            const char32_t bits = codePoint - firstSupplementary;
            units += static_cast<char16_t>(firstHighSurrogate + (bits >> surrogateBits));
            codePoint = firstLowSurrogate + bits % (1 << surrogateBits);
        }
        units += static_cast<char16_t>(codePoint);
    });
    return units;
}

std::u32string utf8ToUtf32(std::string_view text) {
    std::u32string codePoints;
    forEachCodePoint(text, [&](char32_t codePoint) { codePoints += codePoint; });
    return codePoints;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (!isSurrogate(unit)) {
            appendCodePoint(result, unit);
        } else if (!isLowSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t high = unit - firstHighSurrogate;
            appendCodePoint(result, firstSupplementary + (high << surrogateBits) + (text[++i] - firstLowSurrogate));
        }
    }
    return result;
}

std::string utf8Sanitize(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    forEachCodePoint(text, [&](char32_t codePoint) { appendCodePoint(result, codePoint); });
    return result;
}

std::string wideToUtf8(const char16_t* text) {
    return text ? utf16ToUtf8(text) : std::string();
}

} // namespace QV::GP
