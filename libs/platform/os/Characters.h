#pragma once

#include <string>
#include <string_view>

namespace QV::PLATFORM {

/// The simple upper-case form of a code point, whatever the locale of the process.
char32_t toUpperCase(char32_t codePoint);

/// At most the first `count` bytes, ending at a character boundary.
std::string_view leftUtf8(std::string_view text, std::size_t count);

enum class CodePage { Windows1252, MacRoman, Utf7, System };

/// The text as UTF-8, without the bytes that mean nothing in the code page; empty when the system lacks the code page.
std::string decodeCodePage(std::string_view bytes, CodePage codePage);

struct EncodedText {
    std::string bytes;
    bool substituted = false; ///< A character that the code page lacks became '?'.
};

/// Empty when the system lacks the code page.
EncodedText encodeCodePage(std::u32string_view text, CodePage codePage);

} // namespace QV::PLATFORM
