#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QV::GP {

/// Any other number means UTF-8 that ends at its first NUL.
enum class TextEncoding : std::int32_t {
    Windows1252 = 0,
    System = 1, ///< The character set of the user's locale.
    MacRoman = 2,
    Latin = 3,              ///< The same as `Windows1252`.
    PercentEscapedUtf8 = 4, ///< Escapes are resolved by decoding, but not made by encoding.
    Utf7 = 5,
    RawUtf8 = 6,
};

/// The bytes as UTF-8, without what is malformed. Only the two UTF-8 forms read past a NUL.
std::string decodeText(std::string_view bytes, TextEncoding encoding);

/// A character that the encoding lacks becomes '?', which `usedDefaultChar` reports.
std::string encodeText(std::string_view utf8, TextEncoding encoding, bool* usedDefaultChar = nullptr);

} // namespace QV::GP
