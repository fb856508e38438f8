#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace QV::GP {

// Text is UTF-8 throughout, and "wide" text is UTF-16. Every conversion drops malformed sequences and keeps the rest.

std::u16string utf8ToWide(std::string_view text);
std::u32string utf8ToUtf32(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
std::string utf8Sanitize(std::string_view text);

/// Up to the first NUL; null counts as empty.
std::string wideToUtf8(const char16_t* text);
inline std::string wideToUtf8N(const char16_t* text, std::size_t count) {
    return utf16ToUtf8({text, count});
}

/// Paths are native bytes, which these two hand through: a name that is not UTF-8 still leads back to its file.
/// Use `utf8Sanitize` before showing one.
inline std::filesystem::path utf8ToPath(std::string_view text) {
    return text;
}
inline std::string pathToUtf8(const std::filesystem::path& path) {
    return path.string();
}

/// Removes the first sequence from a text that is not empty and answers its code point, or nothing when it is
/// malformed.
std::optional<char32_t> takeCodePoint(std::string_view& text);
void appendCodePoint(std::string& text, char32_t codePoint);

} // namespace QV::GP
