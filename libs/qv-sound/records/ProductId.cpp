/*
 * Turns product numbers into three-character texts and back, and keeps them in streams as UTF-16
 * strings.
 */
#include "sound/records/ProductId.h"

#include "gp/text/ParseWhole.h"
#include "sound/support/StreamAccess.h"

#include <fmt/format.h>

namespace QV::SOUND {
namespace {

constexpr std::size_t textLength = 3;
constexpr std::uint32_t maxHexadecimalValue = 0xFFF;

/// Makes the first value above the hexadecimal ones "00G".
constexpr std::uint32_t base36Offset = 0xFF0;

// Puts each digit in front of the earlier ones. 0 would give an empty text, but toText passes 16
// or more.
std::string toBase36(std::uint32_t value) {
    constexpr std::string_view digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string text;
    for (; value != 0; value /= digits.size())
        text.insert(text.begin(), digits[value % digits.size()]);
    return text;
}

} // namespace

std::string ProductId::toText() const {
    if (value <= maxHexadecimalValue) return fmt::format("{:03x}", value);
    // For 4096 this is 4096 - 4080 = 16, the digit G, padded to "00G".
    return fmt::format("{:0>{}}", toBase36(value - base36Offset), textLength);
}

ProductId ProductId::fromText(std::string_view text) {
    text = text.substr(0, textLength);
    // Base 36 would accept these letters as digits, so they are refused before parsing.
    if (text.find_first_of("IiOo") != std::string_view::npos) return {};
    // Hexadecimal wins: "100" reads as 256, although 5376 is written as "100" too.
    if (const auto hexadecimal = GP::parseWhole<std::uint32_t>(text, 16)) return {*hexadecimal};
    const auto base36 = GP::parseWhole<std::uint32_t>(text, 36);
    return {base36 ? *base36 + base36Offset : 0};
}

bool ProductId::write(GP::Stream& stream) const {
    if (!stream.ok() || !GP::isWritable(stream.storage().mode())) return false;
    stream.writeUtf16String(toText());
    return true;
}

bool ProductId::read(GP::Stream& stream) {
    if (!stream.ok() || stream.storage().mode() == GP::OpenMode::Write) return false;
    *this = fromText(stream.readUtf16String());
    return true;
}

} // namespace QV::SOUND
