#include "gp/text/Encoding.h"

#include "gp/text/ParseWhole.h"
#include "gp/text/Utf.h"
#include "platform/os/Characters.h"

namespace QV::GP {
namespace {

std::optional<PLATFORM::CodePage> codePageOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Windows1252:
    case TextEncoding::Latin: return PLATFORM::CodePage::Windows1252;
    case TextEncoding::System: return PLATFORM::CodePage::System;
    case TextEncoding::MacRoman: return PLATFORM::CodePage::MacRoman;
    case TextEncoding::Utf7: return PLATFORM::CodePage::Utf7;
    default: return std::nullopt;
    }
}

std::string_view beforeNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string resolvePercentEscapes(std::string_view text) {
    constexpr std::size_t escapeLength = 3;
    std::string bytes;
    while (!text.empty()) {
        const bool mayEscape = text.front() == '%' && text.size() >= escapeLength;
        const auto escaped = mayEscape ? parseWhole<std::uint8_t>(text.substr(1, escapeLength - 1), 16) : std::nullopt;
        bytes += escaped ? static_cast<char>(*escaped) : text.front();
        text.remove_prefix(escaped ? escapeLength : 1);
    }
    return bytes;
}

/// UTF-7 that leaves '%' readable, so that escapes and placeholders survive.
std::string encodeUtf7(std::u32string_view text) {
    std::string bytes;
    while (true) {
        const std::size_t percent = text.find(U'%');
        bytes += PLATFORM::encodeCodePage(text.substr(0, percent), PLATFORM::CodePage::Utf7).bytes;
        if (percent == text.npos) return bytes;
        bytes += '%';
        text.remove_prefix(percent + 1);
    }
}

} // namespace

std::string decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::RawUtf8) return utf8Sanitize(bytes);
    if (encoding == TextEncoding::PercentEscapedUtf8) return utf8Sanitize(resolvePercentEscapes(bytes));
    const auto codePage = codePageOf(encoding);
    return codePage ? PLATFORM::decodeCodePage(beforeNul(bytes), *codePage) : utf8Sanitize(beforeNul(bytes));
}

std::string encodeText(std::string_view utf8, TextEncoding encoding, bool* usedDefaultChar) {
    if (usedDefaultChar) *usedDefaultChar = false;
    if (encoding == TextEncoding::RawUtf8) return std::string(utf8);
    const auto codePage = codePageOf(encoding);
    if (!codePage) return utf8Sanitize(beforeNul(utf8));

    const std::u32string codePoints = utf8ToUtf32(beforeNul(utf8));
    if (encoding == TextEncoding::Utf7) return encodeUtf7(codePoints);
    auto [bytes, substituted] = PLATFORM::encodeCodePage(codePoints, *codePage);
    if (usedDefaultChar) *usedDefaultChar = substituted;
    return bytes;
}

} // namespace QV::GP
